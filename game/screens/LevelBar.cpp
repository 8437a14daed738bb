/*
 * Dresses one bar of the level strip from the flags and mark passed in: colour first, then text,
 * then the mark's picture and the bar's height. Each part of the layout is optional and is skipped
 * when absent.
 */
#include "game/screens/LevelBar.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/modules/Localization/LocalizationController.h"

namespace kitrace {

void LevelBar::initialize(bool isComplete, bool isCurrent, const engine::Sprite& rewardSprite, const std::string& rewardTextId) {
    if (barImage) {
        // Complete wins over current; a bar that is neither keeps the colour it already has.
        if (isComplete) barImage->color = completeColor;
        else if (isCurrent) barImage->color = currentColor;
    }
    // The id doubles as the fallback text when it has no translation.
    if (rewardLocalizedText)
        rewardLocalizedText->text =
            rewardTextId.empty() ? "" : OstraModules::Localization::LocalizationController::TextOr(rewardTextId, rewardTextId);
    if (!rewardImage) return;
    if (!rewardSprite) {
        rewardImage->sceneObject()->SetActive(false);
        return;
    }
    rewardImage->sceneObject()->SetActive(true);
    rewardImage->sprite = rewardSprite;
    // Multiplies the height the bar has now, say 40 to 60, so a second call with a sprite would
    // raise it again.
    if (barImage)
        if (auto* rt = barImage->GetComponent<engine::RectTransform>()) rt->sizeDelta.y *= kMarkedHeightScale;
}

}  // namespace kitrace

using kitrace::LevelBar;
ENGINE_COMPONENT(LevelBar, engine::Component) {
    b.Field("barImage", &LevelBar::barImage)
        .Field("rewardImage", &LevelBar::rewardImage)
        .Field("rewardLocalizedText", &LevelBar::rewardLocalizedText)
        .Field("completeColor", &LevelBar::completeColor)
        .Field("currentColor", &LevelBar::currentColor);
}
