/*
 * Switches a camera rig between riding on a parent object and trailing FollowObjectPos, which is
 * null in the first mode. ReparentAndFollow and SetNewFollowObject make the switch: each
 * rearranges rig and camera so that the camera keeps its world pose, then starts FollowObject to
 * glide to the new one. LateUpdateTick does the trailing. The pull-back that AdjustCameraToRatio
 * works out in Awake is shared by both hand-overs.
 */
#include "game/race/CameraFollower.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/modules/Accessibility/AccessibilitySettings.h"
#include "game/modules/AnimationHelper.h"
#include "game/race/LevelBuilder.h"

namespace kitrace {

using engine::Quaternion;
using engine::Vector3;
using OstraModules::AnimationHelper;

void CameraFollower::Awake() {
    if (actualCamera) {
        // Has to be read before AdjustCameraToRatio, which moves the camera away from it.
        cameraStartPosition = actualCamera->transform()->localPosition();
        StartFieldOfView = actualCamera->fieldOfView;
    }
    AdjustCameraToRatio();
}

void CameraFollower::AdjustCameraToRatio() {
    // Recording modes of the resolution tools keep the editor position; until they exist the
    // mode is always the standard one.
    if (!actualCamera) return;
    const engine::Vector2 screen = engine::Input::screenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    // 0.5625 is 9/16. A 1080 x 2400 screen has the ratio 0.45, so r is 1.25 and the camera backs
    // off 5 * 0.25 = 1.25 units.
    const float r = 0.5625f / (screen.x / screen.y);
    if (r < 1.0f) return;
    ratioOffset_ = Vector3(0.0f, 0.0f, -ratioPullBack) * (r - 1.0f);
    // Measured from the stored start position, not the current one, so repeated calls do not add
    // up.
    actualCamera->transform()->SetLocalPosition(cameraStartPosition + ratioOffset_);
}

void CameraFollower::ReparentAndFollow(float duration, engine::SceneObject* newParentObject, engine::Transform* targetTransform) {
    if (!actualCamera || !newParentObject || !targetTransform) return;
    engine::Transform* rig = transform();
    engine::Transform* camera = actualCamera->transform();
    // The world pose is taken before the local one is reset, since the rig is placed from it.
    const Vector3 p = camera->position();
    const Quaternion q = camera->rotation();
    // The camera keeps its pull-back inside the rig, so tall screens still see more.
    camera->SetLocalPosition(ratioOffset_);
    camera->SetLocalRotation(Quaternion(1, 0, 0, 0));
    // Solves rig + q * ratioOffset_ = p, so the camera stays where it was. With no rotation and an
    // offset of -1.25 in z, the rig goes 1.25 in front of p.
    rig->SetPositionAndRotation(p - q * ratioOffset_, q);
    FollowObjectPos = nullptr;
    rig->SetParent(newParentObject->transform(), true);
    // Only hand-over glides run here; the new one replaces the old.
    StopAllTasks();
    follow_ = StartTask(FollowObject(duration, rig, targetTransform));
}

void CameraFollower::SetNewFollowObject(engine::SceneObject* newFollowObject, engine::Transform* localTarget) {
    if (!actualCamera || !newFollowObject || !localTarget) return;
    engine::Transform* rig = transform();
    engine::Transform* camera = actualCamera->transform();
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    rig->SetParent(builder ? builder->transform()->parent() : nullptr, true);
    FollowObjectPos = newFollowObject;
    const Vector3 p = camera->position();
    const Quaternion q = camera->rotation();
    // The rig jumps to the followed object and drags its child camera along, so the camera's saved
    // world pose must be put back afterwards. From there only the camera glides, inside the rig.
    rig->SetPositionAndRotation(newFollowObject->transform()->position(), Quaternion(1, 0, 0, 0));
    camera->SetPositionAndRotation(p, q);
    StopAllTasks();
    follow_ = StartTask(FollowObject(handOverDuration, camera, localTarget));
}

engine::Task CameraFollower::FollowObject(float duration, engine::Transform* animTransform, engine::Transform* targetTransform) {
    if (!animTransform || !targetTransform) co_return;
    // The target's local pose is read once and used unchanged, so it must be meant for the space
    // of the moved transform's parent. When the rig is the one gliding, the camera already holds
    // the pull-back inside it, and adding it here would count it twice.
    Vector3 endPosition = targetTransform->localPosition();
    // Gliding the camera itself inside the rig: keep the pull-back along the target's back axis.
    if (actualCamera && animTransform == actualCamera->transform()) endPosition += targetTransform->localRotation() * ratioOffset_;
    std::vector<engine::Task> tweens;
    tweens.push_back(AnimationHelper::AnimateLocalPosition(duration, animTransform, animTransform->localPosition(), endPosition, &ease_));
    tweens.push_back(AnimationHelper::AnimateLocalRotation(duration, animTransform, animTransform->localRotation(),
                                                           targetTransform->localRotation(), &ease_));
    // The tween holds its own copy of the reference and tests it at each step, as it can outlast
    // this coroutine's locals.
    engine::Ref<engine::Camera> camera = actualCamera;
    const float fromFov = camera ? camera->fieldOfView : StartFieldOfView;
    const float toFov = StartFieldOfView;
    tweens.push_back(AnimationHelper::Animate(duration, [camera, fromFov, toFov](float e) {
        if (camera) camera->fieldOfView = fromFov + (toFov - fromFov) * e;
    }, &ease_, 0.0f, 1.0f));
    engine::Task all = AnimationHelper::AnimateParallel(this, std::move(tweens));
    co_await std::move(all);
}

void CameraFollower::LateUpdateTick() {
    if (!FollowObjectPos) return;
    engine::Transform* rig = transform();
    // At 60 frames per second this closes 14/60, about 23 %, of the gap each frame. The cap makes
    // a frame longer than 1/14 s land on the object instead of overshooting it.
    const float factor = std::min(engine::Time::deltaTime * lerpSpeed, 1.0f);
    rig->SetPosition(engine::math::Lerp(rig->position(), FollowObjectPos->transform()->position(), factor));
}

void CameraFollower::enableSpeedLines(bool enabled) {
    if (!speedParticles) return;
    // Turns a request to enable into a switch-off, so lines already showing stop as well.
    if (OstraModules::Accessibility::AccessibilitySettings::ReduceMotion()) enabled = false;  // the player asked for calm
    if (enabled) {
        speedParticles->sceneObject()->SetActive(true);
        speedParticles->Play();
    } else {
        speedParticles->Stop();
        speedParticles->sceneObject()->SetActive(false);
    }
}

void CameraFollower::setSpeedLinePct(float pct) {
    if (!speedParticles) return;
    // Out-of-range input is clamped; 0.5 gives a start speed of 10 and an emission of 5.
    const float t = std::clamp(pct, 0.0f, 1.0f);
    speedParticles->startSpeed = engine::Vector2(speedLineSpeed * t);
    speedParticles->emissionRate = speedLineRate * t;
}

}  // namespace kitrace

using kitrace::CameraFollower;
ENGINE_COMPONENT(CameraFollower, engine::Component) {
    b.Field("actualCamera", &CameraFollower::actualCamera)
        .Field("speedParticles", &CameraFollower::speedParticles)
        .Field("lerpSpeed", &CameraFollower::lerpSpeed).Range(0, 100);
}
