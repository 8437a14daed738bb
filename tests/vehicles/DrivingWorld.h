#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/vehicles/Vehicle.h"

/// Stands in for a racer at the wheel: clears the vehicle's frame flag, steers while `held`, and
/// runs the driving step late in the frame, in the order the racer and its control keep.
class TestDriver : public engine::Component {
public:
    engine::Ref<kitrace::Vehicle> vehicle;
    bool held = false;
    engine::Vector3 stick{0, 0, 0};

    void Update() override {
        if (!vehicle) return;
        vehicle->UpdateTick();
        if (held) vehicle->Move(stick);
    }
    void LateUpdate() override {
        if (vehicle) vehicle->LateUpdateTick();
    }
};

/// A bare world with a long flat road (top at y = 0) and the real vehicle templates, driven
/// frame by frame without any race around them.
class DrivingWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Assets::ClearCache();
        engine = std::make_unique<engine::Engine>();
        engine::PhysicsWorld::Install(*engine);
        Box("Road", {0, -0.5f, 100}, {40, 1, 240});
    }
    void TearDown() override {
        engine.reset();
        engine::Assets::ClearCache();
    }

    /// A static box on the "Platform" layer, tagged as road the vehicle follows the pitch of.
    engine::SceneObject* Box(const std::string& name, const engine::Vector3& position, const engine::Vector3& size,
                             const engine::Quaternion& rotation = engine::Quaternion(1, 0, 0, 0)) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->layer = engine::LayerMask::NameToLayer("Platform");
        o->tag = "PlatformSlope";
        o->transform()->SetPositionAndRotation(position, rotation);
        o->transform()->SetLocalScale(size);
        o->AddComponent<engine::BoxCollider>();
        return o;
    }

    /// A vehicle of the kind standing with its capsule just above the road at `at`, its
    /// controller on and a driver ready; a part in every slot when `withParts`.
    kitrace::Vehicle* Spawn(const std::string& kind, kitrace::VehicleType type, engine::Vector3 at = {0, 0, 0}) {
        engine::SceneObject* o = engine::InstantiateByName("templates/vehicles/" + kind);
        EXPECT_NE(o, nullptr);
        kitrace::Vehicle* v = o->GetComponent<kitrace::Vehicle>();
        EXPECT_NE(v, nullptr);
        v->Initialize(nullptr, type);
        v->characterController->SetEnabled(true);
        o->transform()->SetPosition(at + engine::Vector3(0, RestHeight(v), 0));
        driver = o->AddComponent<TestDriver>();
        driver->vehicle = v;
        return v;
    }

    /// Fills every slot with a real part and lets the parts land.
    void FillSlots(kitrace::Vehicle* v, const std::string& partTemplate) {
        for (std::size_t i = 0; i < v->vehicleItemPositions.size(); ++i) {
            engine::SceneObject* part = engine::InstantiateByName("templates/vehicles/" + partTemplate);
            part->transform()->SetPosition(v->transform()->position() + engine::Vector3(3, 1, 0));
            v->PutVehicleItemOn(part->GetComponent<kitrace::VehicleItem>());
        }
    }

    /// Height of the vehicle's origin above flat ground it rests on.
    static float RestHeight(const kitrace::Vehicle* v) {
        const engine::CharacterController* cc = v->characterController.Get();
        return cc->height * 0.5f - cc->center.y + cc->skinWidth;
    }

    /// Signed pitch in degrees, nose up negative.
    static float Pitch(const kitrace::Vehicle* v) {
        const float x = engine::math::EulerAngles(v->transform()->rotation()).x;
        return x > 180.0f ? x - 360.0f : x;
    }

    std::unique_ptr<engine::Engine> engine;
    TestDriver* driver = nullptr;
};
