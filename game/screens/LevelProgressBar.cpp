/*
 * Builds the strip of level bars for the stretch between two unlocks. initialize finds the current
 * bar with CurrentBar, instantiates one LevelBar per level with its mark, and then moves the next
 * unlock's icon to the end of the same row. Without an icon the reward's parent object is hidden.
 */
#include "game/screens/LevelProgressBar.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace kitrace {

// With first = 5 and n = 5, level 6 gives bar 0, level 10 bar 4 and level 11 bar 0 again. Adding n
// before the second remainder keeps a level at or below first from giving a negative index: level
// 5 gives -1, then 4. n must not be 0.
int LevelProgressBar::CurrentBar(int currentLevel, int first, int n) {
    // Past the last unlock the strip wraps every n levels.
    return (((currentLevel - first - 1) % n) + n) % n;
}

void LevelProgressBar::initialize(int currentLevel, int first, int last, const std::vector<int>& rewardLevels,
                                  const std::vector<int>& vipLevels, const engine::Sprite& worldRewardIcon) {
    // first is exclusive and last inclusive: 5 and 10 give five bars, for levels 6 to 10.
    const int n = last - first;
    if (n <= 0) {
        engine::Log::Error("LevelProgressBar: no levels between {} and {} to draw bars for", first, last);
        if (worldRewardParent) worldRewardParent->sceneObject()->SetActive(false);
        return;
    }
    const int current = CurrentBar(currentLevel, first, n);
    const auto has = [](const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); };
    for (int i = 0; i < n; ++i) {
        // The reward and VIP lists hold 1-based positions within the stretch, not level numbers,
        // so 1 means level first + 1.
        const int offset = i + 1;
        engine::Sprite sprite = has(rewardLevels, offset) ? oneTimeOfferSprite : engine::Sprite{};
        std::string textId;
        if (has(vipLevels, offset)) {  // a VIP mark wins over an offer mark
            textId = "VIP";
            sprite = vipOfferSprite;
        }
        // A missing template or container costs the bars, but the unlock icon below is still
        // handled.
        if (!levelBarTemplate || !levelBarContainer) continue;
        LevelBar* bar = engine::Instantiate<LevelBar>(levelBarTemplate, levelBarContainer->transform());
        if (!bar) continue;
        bar->initialize(i < current, i == current, sprite, textId);
        bars.emplace_back(bar);
    }
    if (!worldRewardParent) return;
    if (!worldRewardIcon) {
        worldRewardParent->sceneObject()->SetActive(false);
        return;
    }
    worldRewardParent->sceneObject()->SetActive(true);
    if (worldRewardImage) worldRewardImage->sprite = worldRewardIcon;
    if (levelBarContainer) {
        worldRewardParent->transform()->SetParent(levelBarContainer->transform(), false);
        // Needs the bars to be in the container already, or later ones would stand after the icon.
        worldRewardParent->transform()->SetAsLastSibling();
    }
    if (levelHorizontalLayoutgroup) levelHorizontalLayoutgroup->padding.y = 0;  // right inset: the icon now sits in the row
}

}  // namespace kitrace

using kitrace::LevelProgressBar;
ENGINE_COMPONENT(LevelProgressBar, engine::Component) {
    b.Field("levelHorizontalLayoutgroup", &LevelProgressBar::levelHorizontalLayoutgroup)
        .Field("levelBarContainer", &LevelProgressBar::levelBarContainer)
        .Field("levelBarTemplate", &LevelProgressBar::levelBarTemplate)
        .Field("worldRewardImage", &LevelProgressBar::worldRewardImage)
        .Field("worldRewardParent", &LevelProgressBar::worldRewardParent)
        .Field("oneTimeOfferSprite", &LevelProgressBar::oneTimeOfferSprite)
        .Field("vipOfferSprite", &LevelProgressBar::vipOfferSprite);
}
