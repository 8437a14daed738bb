#include "game/screens/NewVehicleView.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/modules/Localization/LocalizationController.h"
#include "game/race/GameController.h"
#include "game/race/LevelController.h"

namespace kitrace {

void NewVehicleView::Awake() {
    UIView::Awake();
    if (continueButton) continueButton->onClick.AddListener([this] { continuePressed(); });
    loadNextUnlockable();
}

void NewVehicleView::loadNextUnlockable() {
    const LevelController* levels = LevelController::Instance.Get();
    if (!levels || !levels->rewardDatabase) return;
    if (const LevelUnlockable* unlockable = levels->rewardDatabase->GetNextUnlockable(levels->currentLevelNumber))
        loadReward(*unlockable);
}

void NewVehicleView::loadReward(const LevelUnlockable& unlockable) {
    if (titleText)
        titleText->text = OstraModules::Localization::LocalizationController::TextOr("Vehicle" + unlockable.unlockableTitle,
                                                                                     unlockable.unlockableTitle);
    if (!previewImage) return;
    previewImage->sprite = unlockable.unlockableIcon;
    StopAllTasks();
    StartTask(wobble_.Run(previewImage->transform(), imageWobbleDuration, imageWobbleScale, &imageWobbleCurve));
}

void NewVehicleView::continuePressed() {
    if (continued_) return;  // one press, one next level
    continued_ = true;
    if (continueButton) continueButton->SetInteractable(false);
    if (GameController* game = GameController::Instance.Get()) game->RestartLevel();
}

}  // namespace kitrace

using kitrace::NewVehicleView;
ENGINE_COMPONENT(NewVehicleView, OstraModules::UI::UIView) {
    b.Field("previewImage", &NewVehicleView::previewImage)
        .Field("titleText", &NewVehicleView::titleText)
        .Field("imageWobbleDuration", &NewVehicleView::imageWobbleDuration).Range(0, 60)
        .Field("imageWobbleScale", &NewVehicleView::imageWobbleScale).Range(0, 10)
        .Field("imageWobbleCurve", &NewVehicleView::imageWobbleCurve)
        .Field("continueButton", &NewVehicleView::continueButton);
}
