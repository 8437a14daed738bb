#pragma once
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/RectTransform.h"

namespace kitrace {

/// One band of the reward wheel: deflections from the centre up to maxAngle pay `multiplier`.
struct ScoreAngle {
    float maxAngle = 0.0f;  ///< degrees from the centre, inclusive upper bound
    int multiplier = 1;
};

/// The win screen's swinging arrow over the multiplier bands. It swings while enabled; the
/// multiplier is read from wherever the arrow stands.
class RewardWheel : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }

    engine::Ref<engine::RectTransform> arrowPivot;  ///< turns about its local z
    engine::AnimationCurve rotationCurve;          ///< shape of one swing, 0 = left end, 1 = right end
    std::vector<ScoreAngle> scoreAngles;           ///< ascending by maxAngle; at least one
    bool isSpinning = false;
    float fullCycleTime = 2.2f;      ///< seconds of one swing
    float maxRotationAngle = 49.0f;  ///< degrees either side of the centre

    void OnEnable() override;
    void OnDisable() override;
    void startWheel();
    void stopWheel();
    int GetMultiplier() const;
    /// The band's multiplier for an arrow angle as stored (0 to 360 degrees).
    int MultiplierAt(float storedDegrees) const;

private:
    engine::Task MoveArrow();
};

}  // namespace kitrace
