/*
 * Runs small hand-built controllers on a one-armed model and checks both the state each layer is
 * in and where the arm ends up. Triggers pick a state, Advance moves the clock, and the pose is
 * then read from the arm's transform. Time moves only through explicit Advance calls, so the
 * expected angles can be worked out exactly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {
// A clip with a single track that turns the child named "Arm" about the x axis, from 0 to the
// given degrees over its length.
std::shared_ptr<AnimationClip> Swing(float degrees, bool loop, float length) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = length;
    clip->loop = loop;
    ClipTrack arm;
    arm.path = "Arm";
    arm.pivot = Vector3(0, 0.5f, 0);  // the shoulder
    arm.rotation = {{0.0f, Vector3(0)}, {length, Vector3(degrees, 0, 0)}};
    clip->tracks.push_back(arm);
    return clip;
}
}  // namespace

TEST(Animator, TriggersCrossFadeTurnAboutThePivotAndMoveOnAtTheEnd) {
    Engine e;
    auto controller = std::make_shared<AnimatorController>();
    controller->layers = {{"Base", "Idle", 1.0f}, {"Hit", "", 0.0f}};
    // Each state lists its name, clip, layer, trigger, fade time, next state and speed. Wave has
    // no trigger name of its own and is started by its state name, while Flinch answers to "Hit"
    // on layer 1.
    controller->states = {{"Idle", Swing(0, true, 1), 0, "", 0.1f, "", 1},
                          {"Wave", Swing(90, false, 0.5f), 0, "", 0.0f, "Idle", 1},
                          {"Flinch", Swing(-90, false, 0.1f), 1, "Hit", 0.0f, "", 1}};
    SceneObject* model = SceneObject::Create("Model");
    // Inactive until the controller is set, so the animator has it in place when the model is
    // switched on.
    model->SetActive(false);
    SceneObject* arm = SceneObject::Create("Arm", model->transform());
    arm->transform()->SetLocalPosition(Vector3(1, 1, 0));
    arm->transform()->SetLocalScale(Vector3(0.2f, 0.6f, 0.2f));
    auto* animator = model->AddComponent<Animator>();
    animator->controller = controller;
    model->SetActive(true);
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");

    animator->SetTrigger("Wave");
    animator->Advance(0.5f);  // the end of the wave: a quarter turn about the shoulder
    // The pivot lies 0.5 above the arm's centre in its own units. Scaled by 0.6 that is 0.3, which
    // added to the rest height of 1 gives 1.3.
    const Vector3 shoulder(1, 1.3f, 0);
    const Vector3 hand = arm->transform()->localPosition() + arm->transform()->localRotation() * Vector3(0, -0.3f, 0);
    // The upper end of the arm must still be at the shoulder, which holds only if the position is
    // moved along with the rotation.
    EXPECT_NEAR(glm::distance(arm->transform()->localPosition() + arm->transform()->localRotation() * Vector3(0, 0.3f, 0), shoulder), 0.0f, 1e-4f);
    EXPECT_NEAR(std::abs(hand.y - shoulder.y), 0.0f, 1e-4f);  // the arm sticks out level
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");  // and moves on

    animator->Advance(1.0f);  // back at rest
    EXPECT_NEAR(glm::distance(arm->transform()->localPosition(), Vector3(1, 1, 0)), 0.0f, 1e-4f);
    animator->SetTrigger("Hit");
    animator->SetLayerWeight(1, 0.5f);
    animator->Advance(0.1f);  // half of the layer's -90: -45 degrees
    const Vector3 down = arm->transform()->localRotation() * Vector3(0, -1, 0);
    // At 45 degrees the down vector has a z part of sin 45, the square root of one half. The sign
    // is left out of the check.
    EXPECT_NEAR(std::abs(down.z), std::sqrt(0.5f), 1e-3f);
    animator->SetTrigger("NoSuchTrigger");  // ignored
    EXPECT_EQ(animator->CurrentStateName(1), "Flinch");
}

// A run nobody watches moves no bones, but the states go on exactly as when watched; turning the
// poses back on puts the bones where the current state has them.
TEST(Animator, SkippedPosesLeaveTheBonesButKeepTheStatesGoing) {
    Engine e;
    auto controller = std::make_shared<AnimatorController>();
    controller->layers = {{"Base", "Idle", 1.0f}};
    controller->states = {{"Idle", Swing(0, true, 1), 0, "", 0.0f, "", 1},
                          {"Wave", Swing(90, false, 0.5f), 0, "", 0.0f, "Raised", 1},
                          {"Raised", Swing(90, false, 0.05f), 0, "", 0.0f, "", 1}};  // holds 90 at its end
    SceneObject* model = SceneObject::Create("Model");
    SceneObject* arm = SceneObject::Create("Arm", model->transform());
    arm->transform()->SetLocalPosition(Vector3(1, 1, 0));
    auto* animator = model->AddComponent<Animator>();
    animator->controller = controller;
    // The switch is static and affects every animator, so it has to be turned off again before the
    // test ends.
    Animator::SetPosesSkipped(true);
    animator->SetTrigger("Wave");
    animator->Advance(0.6f);
    EXPECT_EQ(animator->CurrentStateName(0), "Raised");  // the wave ended and moved on
    EXPECT_EQ(arm->transform()->localRotation(), Quaternion(1, 0, 0, 0));  // the arm never moved
    Animator::SetPosesSkipped(false);
    // Raised lasts 0.05 s and doesn't loop, so after this step it is held at its last key of 90
    // degrees.
    animator->Advance(0.1f);
    const Vector3 down = arm->transform()->localRotation() * Vector3(0, -1, 0);
    EXPECT_NEAR(std::abs(down.y), 0.0f, 1e-3f);  // raised: the arm sticks out level
}

TEST(Animator, PlaybackSpeedStateLengthAndRebind) {
    Engine e;
    auto controller = std::make_shared<AnimatorController>();
    controller->layers = {{"Base", "Idle", 1.0f}};
    controller->states = {{"Idle", Swing(0, true, 1), 0, "", 0.0f, "", 1},
                          {"Press", Swing(90, false, 0.6f), 0, "", 0.0f, "", 2},
                          {"Still", nullptr, 0, "", 0.0f, "", 1}};
    SceneObject* model = SceneObject::Create("Model");
    model->SetActive(false);
    SceneObject* arm = SceneObject::Create("Arm", model->transform());
    auto* animator = model->AddComponent<Animator>();
    animator->controller = controller;
    model->SetActive(true);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateLength(0), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateLength(3), 0.0f);  // no such layer
    animator->SetTrigger("Press");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateLength(0), 0.3f) << "0.6 s of clip at twice its speed";
    animator->speed = 0.5f;
    EXPECT_FLOAT_EQ(animator->GetCurrentStateLength(0), 0.3f) << "the playback speed is the caller's to allow for";
    // 0.3 s at playback speed 0.5 and state speed 2 is 0.3 s of clip, half of its 0.6 s.
    animator->Advance(0.3f);  // half speed: half of the press, 45 degrees
    const Vector3 down = arm->transform()->localRotation() * Vector3(0, -1, 0);
    EXPECT_NEAR(std::abs(down.z), std::sqrt(0.5f), 1e-3f);
    // Goes back to the layer's first state and also puts the arm back at rest, without another
    // Advance.
    animator->Rebind();
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
    EXPECT_NEAR(glm::distance(arm->transform()->localRotation() * Vector3(0, -1, 0), Vector3(0, -1, 0)), 0.0f, 1e-5f);
    animator->SetTrigger("Still");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateLength(0), 0.0f);
}
