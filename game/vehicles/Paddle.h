#pragma once
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace kitrace {

/// Shape of one oar's stroke.
struct PaddleSettings {
    float catchPoint = 0.3f;      ///< stroke progress the throttle must bring the oar to; past it the stroke finishes by itself
    float selfRate = 1.5f;        ///< progress per second added past the catch
    float sweep = 45.0f;          ///< degrees either side of the rest pose about y
    float liftStart = -40.0f;     ///< degrees of the blade's roll at the start of the recovery
    float liftEnd = 20.0f;        ///< degrees of the blade's roll at its end
};

/// One oar of a rowing boat. Its progress T runs 0 to 1 through the pull (the oar sweeps from
/// startRotation to endRotation) and 1 to 2 through the recovery (the blade lifts out of the water
/// and the oar swings back), then starts again at 0. The boat drives it.
class Paddle : public engine::Component {
public:
    engine::Ref<engine::SceneObject> innerPivot;  ///< editor-set; rolled to lift the blade
    engine::AnimationCurve backCurve;             ///< stroke progress → share of the sweep
    engine::AnimationCurve upDownCurve;           ///< recovery progress → share of the lift
    int direction = 1;                            ///< +1 or −1, the side of the boat
    PaddleSettings settings;

    engine::Quaternion startRotation{1, 0, 0, 0};
    engine::Quaternion endRotation{1, 0, 0, 0};
    float T = 0.0f;

    bool WantsFrameHooks() const override { return false; }
    void OnEnable() override;
    /// One step of the stroke (the boat calls it once per driving step).
    void UpdateTick();
    bool InPull() const { return T < 1.0f; }

private:
    bool restRecorded_ = false;
    engine::Quaternion rest_{1, 0, 0, 0};  ///< the oar's pose when first enabled
};

}  // namespace kitrace
