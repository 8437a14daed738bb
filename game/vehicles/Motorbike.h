#pragma once
#include "engine/core/Ref.h"
#include "game/vehicles/Vehicle.h"

namespace kitrace {

/// Faster off the mark and at the top than the other ground kinds, and it leans its body into
/// the sideways motion.
struct MotorbikeSettings {
    float maxSpeed = 45.0f;    ///< units/s
    float speedAcc = 35.0f;    ///< units/s²
    float leanPerUnit = 45.0f; ///< degrees of lean per unit of sideways step in one frame
    float leanLerp = 0.7f;     ///< share of the remaining lean taken per frame
};

class Motorbike : public Vehicle {
public:
    engine::Ref<engine::SceneObject> motorbikePivot;  ///< the body that leans, wheels and rider included
    MotorbikeSettings motorbike;

protected:
    void ExtendedInitialize() override;
    void ExtendedLateUpdateTick() override;
    void RotateBasedOnControlDirection(const engine::Vector3& directionV) override;
};

}  // namespace kitrace
