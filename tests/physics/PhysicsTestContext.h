#pragma once
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

using namespace engine;

/// A fresh engine with physics, and one-line builders for the usual pieces.
class PhysicsTestContext {
public:
    PhysicsTestContext();
    ~PhysicsTestContext();

    Engine& engine() { return *engine_; }
    PhysicsWorld& world() { return PhysicsWorld::Of(*engine_); }

    /// A static box whose top face is at `top`, `size` wide, on the named layer.
    BoxCollider* CreateFloor(float top = 0, Vector3 size = {100, 1, 100}, const std::string& layer = "Platform");
    BoxCollider* CreateBox(const std::string& name, const Vector3& position, const Vector3& size,
                           bool trigger = false, const std::string& layer = "Default",
                           const Quaternion& rotation = Quaternion(1, 0, 0, 0));
    /// A controller standing with its feet at `feet` (the default capsule: height 2, radius 0.5).
    CharacterController* CreateController(const std::string& name, const Vector3& feet);
    Rigidbody* CreateDynamicBox(const std::string& name, const Vector3& position, const Vector3& size, float mass = 1);

    void Step(int frames = 1) { engine_->Step(frames); }
    void Simulate(double seconds) { engine_->StepSeconds(seconds); }

    /// One frame of walking as the game's racers do: across at `speed` plus gravity, dropping any
    /// rising speed, then a frame step.
    void WalkFrame(CharacterController* cc, const Vector3& direction, float speed);
    void Walk(CharacterController* cc, const Vector3& direction, float speed, double seconds);

private:
    std::unique_ptr<Engine> engine_;
};

}  // namespace physics_test
