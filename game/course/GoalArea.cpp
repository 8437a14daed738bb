#include "game/course/GoalArea.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/modules/AnimationHelper.h"
#include "game/players/Player.h"
#include "game/race/CameraFollower.h"
#include "game/race/LevelBuilder.h"

namespace kitrace {

using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {
constexpr float kPlaceHeight = 0.5f;     ///< units above a podium place where the racer stands
constexpr double kCameraRelease = 0.2;   ///< seconds between the camera letting go and the glide
constexpr float kGlideDuration = 1.0f;   ///< seconds of the camera glide and the sun's turn
constexpr float kSunTurn = 180.0f;       ///< degrees the sun turns about y for the podium view

/// Stops the race camera following anything; the camera itself (inside its rig) glides on.
Transform* ReleaseRaceCamera() {
    if (CameraFollower* follower = engine::Engine::Current().FindObjectOfType<CameraFollower>()) {
        follower->FollowObjectPos = nullptr;
        follower->StopAllTasks();  // a hand-over glide still running would pull the camera back
        if (follower->actualCamera) return follower->actualCamera->transform();
    }
    engine::Camera* main = engine::Camera::main();
    return main ? main->transform() : nullptr;
}

bool IsUser(const SceneObject* racer) {
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    return builder && racer && builder->UserPlayer.Get() == racer;
}
}  // namespace

bool GoalArea::addToPodium(SceneObject* player) {
    if (!player) return false;
    if (playersOnPodium + 1 > static_cast<int>(podiumPositions.size())) return false;
    StartTask(addToPodiumCr(player));
    return true;
}

engine::Task GoalArea::addToPodiumCr(Ref<SceneObject> player) {
    // The task runs at once up to its first wait, so two finishers in one step get two places.
    const int place = playersOnPodium;
    if (Transform* spot = podiumPositions[static_cast<std::size_t>(place)].Get()) {
        player->transform()->SetParent(spot, false);
        player->transform()->SetLocalPosition(Vector3(0.0f, kPlaceHeight, 0.0f));
        player->transform()->SetLocalEulerAngles(Vector3(0.0f));
    }
    if (Player* racer = player->GetComponent<Player>()) {
        if (place == 0) racer->StartDancing();
        else racer->StartCrying();
    }
    playersOnPodium += 1;
    if (!IsUser(player.Get())) co_return;
    engine::Task glide = GlideToPodiumViewCr(player);
    co_await std::move(glide);
}

engine::Task GoalArea::GlideToPodiumViewCr(Ref<SceneObject> user) {
    using OstraModules::AnimationHelper;
    const Ref<Transform> camera(ReleaseRaceCamera());
    if (!camera || !cameraPivot) co_return;
    camera->SetParent(cameraPivot.Get(), true);
    co_await engine::WaitForSeconds(kCameraRelease);
    if (!camera || !cameraPivot || !user) co_return;

    const Vector3 pivot = cameraPivot->position();
    const PodiumGlide glide{camera->position(), camera->rotation(), Vector3(user->transform()->position().x, pivot.y, pivot.z),
                            cameraPivot->rotation(), PodiumLookPoint(user->transform()->position().x), transform()->position().x};
    const engine::AnimationCurve* ease = &PodiumGlide::Ease();
    std::vector<engine::Task> tweens;
    tweens.push_back(AnimationHelper::Animate(kGlideDuration, [camera, glide](float e) {
        if (!camera) return;
        const PodiumGlide::Pose pose = glide.At(e);
        camera->SetPositionAndRotation(pose.position, pose.rotation);
    }, ease, 0.0f, 1.0f));
    if (engine::Light* sun = engine::Light::main()) {
        const Vector3 from = sun->transform()->eulerAngles();
        tweens.push_back(AnimationHelper::AnimateGlobalEulerAngles(kGlideDuration, sun->transform(), from,
                                                                   from + Vector3(0.0f, kSunTurn, 0.0f), ease));
    }
    engine::Task all = AnimationHelper::AnimateParallel(this, std::move(tweens));
    co_await std::move(all);
}

Vector3 GoalArea::PodiumLookPoint(float x) const {
    // The top of the first place: the camera keeps the podium in the middle of its view.
    const Transform* first = podiumPositions.empty() ? nullptr : podiumPositions.front().Get();
    const Vector3 p = first ? first->position() : transform()->position();
    return Vector3(x, p.y, p.z);
}

const engine::AnimationCurve& PodiumGlide::Ease() {
    static const engine::AnimationCurve easeInOut = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    return easeInOut;
}

PodiumGlide::Pose PodiumGlide::At(float e) const {
    using engine::math::Lerp;
    e = engine::math::Clamp01(e);
    const float bow = std::sin(e * 3.14159265f);
    // Straight from start to end along the course, bowed up and round to one side of the floor's
    // middle, so the camera stays over the goal area and swings round the podium, not the grass.
    Pose pose;
    pose.position = Lerp(from, to, e);
    const float side = to.x >= centreX ? centreX - swing : centreX + swing;
    pose.position.x += (side - pose.position.x) * bow;
    pose.position.y += lift * bow;
    const Vector3 look = lookAt - pose.position;
    const engine::Quaternion facing = glm::length(look) > 1e-4f ? engine::math::LookRotation(look) : toRotation;
    // From the race view into facing the podium, and from facing it into the pivot's framing.
    const float in = engine::math::Clamp01(e / 0.25f), out = engine::math::Clamp01((e - 0.75f) / 0.25f);
    pose.rotation = engine::math::Slerp(engine::math::Slerp(fromRotation, facing, in * in * (3.0f - 2.0f * in)), toRotation,
                                        out * out * (3.0f - 2.0f * out));
    return pose;
}

}  // namespace kitrace

using kitrace::GoalArea;
ENGINE_COMPONENT(GoalArea, engine::Component) {
    b.Field("goal", &GoalArea::goal)
        .Field("podiumPositions", &GoalArea::podiumPositions)
        .Field("cameraPivot", &GoalArea::cameraPivot);
}
