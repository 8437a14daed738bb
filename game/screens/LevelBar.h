#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kitrace {

/// One level on the start screens' strip: finished, current or to come, with an offer or VIP mark.
class LevelBar : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    static constexpr float kMarkedHeightScale = 1.5f;  ///< a marked bar stands taller

    engine::Ref<engine::Image> barImage;
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Text> rewardLocalizedText;
    engine::Color completeColor{1, 1, 1, 1};
    engine::Color currentColor{1, 1, 1, 1};

    void initialize(bool isComplete, bool isCurrent, const engine::Sprite& rewardSprite, const std::string& rewardTextId);
};

}  // namespace kitrace
