/*
 * Drives a goal template through racers finishing and checks what follows on the podium, in the
 * camera and in the sun. SetUp builds one scene: goal at z 300, four racers around it, a camera
 * parented to a follower rig, and a sun turned to -30. The tests name one racer as the user on the
 * level builder, pass racers to addToPodium in finishing order, then step the engine so animation
 * and the timed glide can run. The user must be set before the first addToPodium call, because the
 * camera handover is checked straight after it, before a frame has run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/course/GoalArea.h"
#include "game/players/Player.h"
#include "game/race/CameraFollower.h"
#include "game/race/LevelBuilder.h"

using namespace kitrace;
using engine::SceneObject;
using engine::Vector3;

namespace {

/// The shipped goal with a race camera, a sun and racers standing around, and the level builder
/// that knows which racer is the user.
class CourseGoal : public ::testing::Test {
protected:
    void SetUp() override {
        // Empties the asset cache so templates loaded by an earlier test do not carry over into
        // this scene.
        engine::Assets::ClearCache();
        SceneObject* goalCopy = engine::InstantiateByName("templates/course/GoalArea");
        ASSERT_NE(goalCopy, nullptr);
        goalCopy->transform()->SetPosition(Vector3(0, 0, 300));
        goal = goalCopy->GetComponent<GoalArea>();
        ASSERT_NE(goal, nullptr);
        builder = SceneObject::Create("LevelBuilder")->AddComponent<LevelBuilder>();
        // The race camera's rig trailing the user's vehicle, the camera inside it.
        SceneObject* rig = SceneObject::Create("CameraRig");
        // The rig stays inactive while the follower gets its camera, so it first becomes active
        // with actualCamera already set.
        rig->SetActive(false);
        follower = rig->AddComponent<CameraFollower>();
        camera = SceneObject::Create("Main Camera");
        camera->transform()->SetParent(rig->transform(), false);
        follower->actualCamera = camera->AddComponent<engine::Camera>();
        rig->SetActive(true);
        rig->transform()->SetPosition(Vector3(2, 0, 280));
        camera->transform()->SetLocalPosition(Vector3(0, 14, -11));
        camera->transform()->SetLocalEulerAngles(Vector3(48, 0, 0));
        follower->FollowObjectPos = SceneObject::Create("UserVehicle");
        sun = SceneObject::Create("Sun");
        sun->AddComponent<engine::Light>();
        // A yaw of -30 reads back as 330 from eulerAngles; half a turn from here gives the 150
        // expected after the glide.
        sun->transform()->SetEulerAngles(Vector3(50, -30, 0));
        const auto model = engine::TemplateRef{engine::Template::Load("templates/characters/Racer")};
        for (int i = 0; i < 4; ++i) {
            SceneObject* racer = engine::InstantiateByName("templates/course/Racer");
            ASSERT_NE(racer, nullptr);
            racer->name = "Racer" + std::to_string(i);
            racer->GetComponent<Player>()->Initialize(racer->name, model, ColorStub{}, nullptr);
            // Gives x of -6, -2, 2 and 6. The last one, (6, 1, 301), is the position the refused
            // racer must still have later.
            racer->transform()->SetPosition(Vector3(-6.0f + 4.0f * static_cast<float>(i), 1, 301));
            racers.push_back(racer);
        }
    }
    std::string Gesture(int racer) const {
        const Player* player = racers[static_cast<std::size_t>(racer)]->GetComponent<Player>();
        return player->animator ? player->animator->CurrentStateName(0) : "no animator";
    }
    /// The user finishes on `userPlace`, after the racers before it.
    void ExpectPodiumViewFor(std::size_t userPlace) {
        builder->UserPlayer = racers[userPlace];
        // Racers 0 to userPlace are added in index order, so racer i lands on place i and the user
        // is the last to arrive.
        for (std::size_t i = 0; i <= userPlace; ++i) ASSERT_TRUE(goal->addToPodium(racers[i]));
        engine::Transform* pivot = goal->cameraPivot.Get();
        // Checked before any step: addToPodium itself must clear the target and reparent the
        // camera, while the movement comes later.
        EXPECT_FALSE(follower->FollowObjectPos) << "the rig stops trailing the vehicle";
        EXPECT_EQ(camera->transform()->parent(), pivot);
        // At 60 frames a second the wait takes 12 frames and the glide 60, so 90 leaves 18 frames
        // to spare.
        engine.Step(90);  // 0.2 s before the glide, 1 s of glide, and a little more
        // The camera ends at the pivot's height and depth but takes its x from the user, so a
        // second place shifts the view sideways.
        const Vector3 expected(racers[userPlace]->transform()->position().x, pivot->position().y, pivot->position().z);
        EXPECT_NEAR(glm::distance(camera->transform()->position(), expected), 0, 1e-3f);
        EXPECT_NEAR(camera->transform()->position().x, goal->podiumPositions[userPlace]->position().x, 1e-3f)
            << "in line with the user's place";
        // The absolute value is needed because a quaternion and its negation describe the same
        // rotation, with dot products of 1 and -1.
        EXPECT_GT(std::abs(glm::dot(camera->transform()->rotation(), pivot->rotation())), 1 - 1e-6f) << "facing like the pivot";
        EXPECT_NEAR(sun->transform()->eulerAngles().y, 150, 1e-2f) << "half way round from -30";
        EXPECT_NEAR(sun->transform()->eulerAngles().x, 50, 1e-2f);
    }

    // SetUp fills these raw pointers, and the fixture never deletes the objects behind them.
    GoalArea* goal = nullptr;
    LevelBuilder* builder = nullptr;
    SceneObject* camera = nullptr;
    SceneObject* sun = nullptr;
    std::vector<SceneObject*> racers;
    CameraFollower* follower = nullptr;
    // Declared last, so it is constructed after the other members and destroyed before them; it
    // already exists when SetUp creates the scene.
    engine::Engine engine;
};

}  // namespace

TEST_F(CourseGoal, FinishersFillThePlacesInOrderAndTheFourthStaysPut) {
    ASSERT_EQ(goal->podiumPositions.size(), 3u);
    builder->UserPlayer = racers[3];
    // A braced list is evaluated left to right, so the finishing order is guaranteed to be 2, 0,
    // 1, 3.
    const std::vector<bool> accepted = {goal->addToPodium(racers[2]), goal->addToPodium(racers[0]),
                                        goal->addToPodium(racers[1]), goal->addToPodium(racers[3])};
    EXPECT_EQ(accepted, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(goal->playersOnPodium, 3);
    const SceneObject* order[] = {racers[2], racers[0], racers[1]};
    for (std::size_t place = 0; place < 3; ++place) {
        SCOPED_TRACE("place " + std::to_string(place));
        EXPECT_EQ(order[place]->transform()->parent(), goal->podiumPositions[place].Get());
        // Local values are compared, so the racer must have been moved onto its place and not just
        // reparented at its old spot.
        EXPECT_EQ(order[place]->transform()->localPosition(), Vector3(0, 0.5f, 0));
        EXPECT_EQ(order[place]->transform()->localRotation(), engine::Quaternion(1, 0, 0, 0));
    }
    // One frame lets the animators enter their new state before the names are read.
    engine.Step();
    EXPECT_EQ(Gesture(2), "Dance");
    EXPECT_EQ(Gesture(0), "Sad");
    EXPECT_EQ(Gesture(1), "Sad");
    EXPECT_NE(Gesture(3), "Dance");
    EXPECT_NE(Gesture(3), "Sad");
    EXPECT_EQ(racers[3]->transform()->parent(), nullptr);
    EXPECT_EQ(racers[3]->transform()->position(), Vector3(6, 1, 301));
    // Two seconds, well past the 72 frames a podium view would need, so one started by mistake
    // would show up below.
    engine.Step(120);
    EXPECT_TRUE(follower->FollowObjectPos) << "the user finished after the podium was full: no podium view";
    EXPECT_EQ(camera->transform()->parent(), follower->transform());
    EXPECT_NEAR(sun->transform()->eulerAngles().y, 330, 1e-3f);
}

TEST_F(CourseGoal, TheUsersArrivalFirstGlidesTheCameraToThePodiumAndTurnsTheSun) { ExpectPodiumViewFor(0); }

TEST_F(CourseGoal, TheUsersArrivalSecondGlidesTooInLineWithPlaceOne) { ExpectPodiumViewFor(1); }

TEST_F(CourseGoal, TheGlideStaysOverTheGoalFloorAndKeepsThePodiumInView) {
    builder->UserPlayer = racers[0];
    ASSERT_TRUE(goal->addToPodium(racers[0]));
    const Vector3 podium = goal->podiumPositions[0]->position();
    const float middle = goal->transform()->position().x;
    engine::Transform* view = camera->transform();
    engine.Step(12);  // the camera lets go first
    float worstLook = 0.0f, widest = 0.0f;
    // 64 frames cover the 60 of the glide and a few after it. The width is measured in all of
    // them, the look angle only from frame 16 on.
    for (int frame = 0; frame < 64; ++frame) {
        engine.Step();
        widest = std::max(widest, std::abs(view->position().x - middle));
        if (frame < 16) continue;  // turning from the race view
        // The target takes the camera's own x, so standing to one side of the podium does not
        // count as looking away from it.
        const Vector3 to = glm::normalize(Vector3(view->position().x, podium.y, podium.z) - view->position());
        // Rounding can push the dot product just past 1, where acos gives NaN; std::max would then
        // drop that frame unnoticed.
        worstLook = std::max(worstLook, glm::degrees(std::acos(std::clamp(glm::dot(view->forward(), to), -1.0f, 1.0f))));
    }
    // The floor reaches 10 to each side of the middle, so the limit keeps a margin of 1.
    EXPECT_LT(widest, 9.0f) << "over the floor, which is 20 wide";
    EXPECT_LT(worstLook, 30.0f) << "the podium stays near the middle of the view";
}

TEST_F(CourseGoal, CelebrationWaitsForTheUsersCrossing) {
    Goal* line = goal->goal.Get();
    ASSERT_NE(line, nullptr);
    // An empty list would let both loops below pass without checking anything.
    ASSERT_FALSE(line->particleSystems.empty());
    for (const auto& effect : line->particleSystems) EXPECT_FALSE(effect->sceneObject()->activeSelf());
    line->TriggerParticles();
    engine.Step();
    for (const auto& effect : line->particleSystems) {
        // activeInHierarchy also requires the parents to be active, which the activeSelf check
        // before the trigger does not tell.
        EXPECT_TRUE(effect->sceneObject()->activeInHierarchy());
        EXPECT_TRUE(effect->isPlaying());
        EXPECT_GT(effect->particleCount(), 0);
    }
}
