/*
 * Gives physics tests an engine with a physics world installed, plus shortcuts for filling the
 * scene and moving through it. The create functions make an object, give it a layer, a transform
 * and components, and return the component a test works with; floors and dynamic boxes are built
 * on CreateBox. Walk repeats WalkFrame, which makes one move and then one Step.
 */
#include "PhysicsTestContext.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace physics_test {

PhysicsTestContext::PhysicsTestContext() : engine_(std::make_unique<Engine>()) { PhysicsWorld::Install(*engine_); }

PhysicsTestContext::~PhysicsTestContext() = default;

BoxCollider* PhysicsTestContext::CreateFloor(float top, Vector3 size, const std::string& layer) {
    // The position is the box's centre, so top 0 with size.y 1 gives y = -0.5.
    return CreateBox("Floor", Vector3(0, top - size.y * 0.5f, 0), size, false, layer);
}

BoxCollider* PhysicsTestContext::CreateBox(const std::string& name, const Vector3& position, const Vector3& size,
                                           bool trigger, const std::string& layer, const Quaternion& rotation) {
    SceneObject* o = SceneObject::Create(name);
    // A negative lookup result becomes layer 0.
    o->layer = std::max(0, LayerMask::NameToLayer(layer));
    o->transform()->SetPositionAndRotation(position, rotation);
    o->transform()->SetLocalScale(size);  // through the transform, so scale handling is exercised too
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = trigger;
    return box;
}

CharacterController* PhysicsTestContext::CreateController(const std::string& name, const Vector3& feet) {
    SceneObject* o = SceneObject::Create(name);
    o->layer = std::max(0, LayerMask::NameToLayer("Player"));
    auto* cc = o->AddComponent<CharacterController>();
    // Feet on the ground with the skin gap below them.
    o->transform()->SetPosition(feet + Vector3(0, cc->height * 0.5f + cc->skinWidth, 0));
    return cc;
}

Rigidbody* PhysicsTestContext::CreateDynamicBox(const std::string& name, const Vector3& position, const Vector3& size,
                                                float mass) {
    BoxCollider* box = CreateBox(name, position, size, false, "MoveableBox");
    auto* body = box->sceneObject()->AddComponent<Rigidbody>();
    body->mass = mass;
    return body;
}

void PhysicsTestContext::WalkFrame(CharacterController* cc, const Vector3& direction, float speed) {
    const float dt = Time::deltaTime;
    const Vector3 across = direction * speed * dt;
    // Upward speed is dropped before gravity is added: velocity.y 2 with gravity.y -10 gives a
    // fall of -10, which a dt of 0.02 turns into 0.2 down.
    const float fall = std::min(cc->velocity().y, 0.0f) + ProjectSettings::Get().gravity.y;
    cc->Move(across + Vector3(0, fall * dt, 0));
    Step();
}

void PhysicsTestContext::Walk(CharacterController* cc, const Vector3& direction, float speed, double seconds) {
    // Adding 0.5 rounds to the nearest frame where the cast alone would cut down: 0.33 seconds is
    // 19.8, so 20 frames.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) WalkFrame(cc, direction, speed);
}

}  // namespace physics_test
