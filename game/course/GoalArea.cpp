#include "game/course/GoalArea.h"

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

    static const engine::AnimationCurve easeInOut = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    const Vector3 pivot = cameraPivot->position();
    const Vector3 target(user->transform()->position().x, pivot.y, pivot.z);
    std::vector<engine::Task> tweens;
    tweens.push_back(AnimationHelper::AnimateGlobalPosition(kGlideDuration, camera.Get(), camera->position(), target, &easeInOut));
    tweens.push_back(AnimationHelper::AnimateLocalRotation(kGlideDuration, camera.Get(), camera->localRotation(),
                                                           engine::Quaternion(1, 0, 0, 0), &easeInOut));
    if (engine::Light* sun = engine::Light::main()) {
        const Vector3 from = sun->transform()->eulerAngles();
        tweens.push_back(AnimationHelper::AnimateGlobalEulerAngles(kGlideDuration, sun->transform(), from,
                                                                   from + Vector3(0.0f, kSunTurn, 0.0f), &easeInOut));
    }
    engine::Task all = AnimationHelper::AnimateParallel(this, std::move(tweens));
    co_await std::move(all);
}

}  // namespace kitrace

using kitrace::GoalArea;
ENGINE_COMPONENT(GoalArea, engine::Component) {
    b.Field("goal", &GoalArea::goal)
        .Field("podiumPositions", &GoalArea::podiumPositions)
        .Field("cameraPivot", &GoalArea::cameraPivot);
}
