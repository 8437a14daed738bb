#pragma once
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace kitrace {

/// The race camera's rig (its child is the camera). On foot the rig is a child of the user's
/// racer and moves rigidly with it; in a vehicle it trails the vehicle's position without
/// turning. Every hand-over glides to the new target's pose. On screens narrower than 9:16 the
/// camera backs off so the course still fits.
class CameraFollower : public engine::Component {
public:
    engine::Ref<engine::Camera> actualCamera;
    engine::Ref<engine::ParticleSystem> speedParticles;
    float lerpSpeed = 14.0f;             ///< trailing rate per second
    float ratioPullBack = 5.0f;          ///< units backwards per unit the screen is narrower than 9:16
    float handOverDuration = 0.5f;       ///< seconds of the glide onto a vehicle
    float speedLineSpeed = 20.0f;        ///< start speed of the speed lines at full strength, units/s
    float speedLineRate = 10.0f;         ///< their emission at full strength, per second

    engine::Ref<engine::SceneObject> FollowObjectPos;  ///< trailed object; none while parented to a racer
    float StartFieldOfView = 60.0f;
    engine::Vector3 cameraStartPosition{0, 0, 0};

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;

    void AdjustCameraToRatio();
    void ReparentAndFollow(float duration, engine::SceneObject* newParentObject, engine::Transform* targetTransform);
    void SetNewFollowObject(engine::SceneObject* newFollowObject, engine::Transform* localTarget);
    engine::Task FollowObject(float duration, engine::Transform* animTransform, engine::Transform* targetTransform);
    /// Called late in the frame by the user's racer, after it moved.
    void LateUpdateTick();
    void enableSpeedLines(bool enabled);
    void setSpeedLinePct(float pct);

private:
    /// The camera's pull-back inside the rig (zero on 9:16 and wider screens).
    engine::Vector3 ratioOffset_{0, 0, 0};
    engine::TaskHandle follow_;
    /// The glides' easing; a member because the tweens outlive a stopped hand-over by a frame.
    engine::AnimationCurve ease_ = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
};

}  // namespace kitrace
