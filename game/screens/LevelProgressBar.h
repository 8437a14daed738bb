#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/LevelBar.h"

namespace kitrace {

/// The start screens' strip: one bar per level of the stretch up to the next unlock, the
/// finished ones and the current one coloured, offer and VIP levels marked, the next unlock's
/// icon at the end.
class LevelProgressBar : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }

    engine::Ref<engine::HorizontalLayoutGroup> levelHorizontalLayoutgroup;
    engine::Ref<engine::RectTransform> levelBarContainer;
    engine::TemplateRef levelBarTemplate;  ///< one LevelBar
    engine::Ref<engine::Image> worldRewardImage;
    engine::Ref<engine::RectTransform> worldRewardParent;
    engine::Sprite oneTimeOfferSprite;
    engine::Sprite vipOfferSprite;

    std::vector<engine::Ref<LevelBar>> bars;  ///< made by initialize, in order

    void initialize(int currentLevel, int firstLevelShown, int lastLevelShown, const std::vector<int>& rewardLevels,
                    const std::vector<int>& vipLevels, const engine::Sprite& worldRewardIcon);
    /// The 0-based bar of the current level in a strip of n bars starting after `first`.
    static int CurrentBar(int currentLevel, int first, int n);
};

}  // namespace kitrace
