#pragma once
#include "game/vehicles/FlyingVehicle.h"

namespace kitrace {

/// Rotor and body of the slower air kind.
struct HelicopterSettings {
    float rotorSpin = 500.0f;  ///< degrees/s about the rotor's local y while driven
    float tiltPitch = 20.0f;   ///< degrees the body tips nose-down under throttle
    float tiltLerp = 0.1f;     ///< share of the remaining tilt taken per frame
};

/// Takes off sooner (6 units past its area) and tops out at 25; its rotor spins and its body
/// tips forward while the throttle is on and rights itself when it is released.
class Helicopter : public FlyingVehicle {
public:
    engine::Ref<engine::SceneObject> rotor;            ///< editor-set; the blades' hub
    engine::Ref<engine::SceneObject> helicopterPivot;  ///< editor-set; the body that tips
    HelicopterSettings helicopter;

    Helicopter();

protected:
    void RotateBasedOnControlDirection(const engine::Vector3& directionV) override;
    void FlyingLateUpdateTick() override;
};

}  // namespace kitrace
