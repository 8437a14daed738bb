#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace kitrace {

/// Bobs and rocks a floating object about its pose when enabled, from a random phase so copies
/// drift out of step. Switching it off puts the object back at that pose.
class WaterObjectAnimator : public engine::Component {
public:
    float waveSpeed = 2.0f;       ///< radians per second
    float waveMagnitude = 0.1f;   ///< local units of bobbing
    float rotationFactor = 20.0f; ///< degrees of rocking per unit of bobbing

    engine::Vector3 startLocalPos{0, 0, 0};
    engine::Quaternion startLocalRot{1, 0, 0, 0};
    float randomStartTime = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// The pose for a phase, relative to the rest pose (what Update applies).
    void Pose(float phase, engine::Vector3& position, engine::Quaternion& rotation) const;
};

}  // namespace kitrace
