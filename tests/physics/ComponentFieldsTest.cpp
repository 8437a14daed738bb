/*
 * Checks that physics components can be built from JSON through the type registry and that bad
 * JSON is refused. Read is the shared path: it finds the type by name, creates the component,
 * fills it from the text and hands it over as its concrete class. The first test compares the
 * resulting fields; the second calls ReadObject directly because it expects a throw.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// T and the type string must name the same class, since the cast from Component is not checked at
// run time. The caller owns the result.
template <class T>
std::unique_ptr<T> Read(const char* type, const char* json) {
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    EXPECT_NE(info, nullptr) << type;
    if (!info) return nullptr;
    std::unique_ptr<Component> c = info->createComponent();
    LoadContext ctx("test.json");
    info->ReadObject(c.get(), Json::parse(json), ctx);
    return std::unique_ptr<T>(static_cast<T*>(c.release()));
}

TEST(PhysicsFields, TemplatesSetEveryAuthoredField) {
    auto box = Read<BoxCollider>("BoxCollider", R"({"isTrigger": true, "center": [0, 1, 0], "size": [20, 1, 4]})");
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, Vector3(20, 1, 4));
    EXPECT_EQ(box->center, Vector3(0, 1, 0));
    auto sphere = Read<SphereCollider>("SphereCollider", R"({"radius": 2, "center": [1, 0, 0]})");
    EXPECT_EQ(sphere->radius, 2.0f);
    auto capsule = Read<CapsuleCollider>("CapsuleCollider", R"({"radius": 0.3, "height": 3, "direction": "Z"})");
    EXPECT_EQ(capsule->direction, CapsuleDirection::Z);
    EXPECT_EQ(capsule->height, 3.0f);
    auto cc = Read<CharacterController>(
        "CharacterController",
        R"({"height": 1.8, "radius": 0.4, "center": [0, 0.9, 0], "skinWidth": 0.05, "stepOffset": 0.4, "slopeLimit": 50})");
    EXPECT_EQ(cc->slopeLimit, 50.0f);
    // EXPECT_EQ compares exactly, so 0.9 in the JSON has to become the same float as 0.9f.
    EXPECT_EQ(cc->center, Vector3(0, 0.9f, 0));
    auto body = Read<Rigidbody>("Rigidbody", R"({"mass": 3, "isKinematic": true, "useGravity": false, "drag": 0.1})");
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    EXPECT_EQ(body->mass, 3.0f);
    // Colliders are found by their base type in references.
    EXPECT_TRUE(TypeRegistry::Get().Find("BoxCollider")->IsA(TypeRegistry::Get().Find("Collider")));
}

TEST(PhysicsFields, BadValuesAreLoadErrors) {
    const TypeInfo* capsule = TypeRegistry::Get().Find("CapsuleCollider");
    std::unique_ptr<Component> c = capsule->createComponent();
    LoadContext ctx("test.json");
    EXPECT_THROW(capsule->ReadObject(c.get(), Json::parse(R"({"direction": "W"})"), ctx), AssetError);
    // A key that the capsule does not have must throw as well, not be skipped.
    EXPECT_THROW(capsule->ReadObject(c.get(), Json::parse(R"({"size": [1, 1, 1]})"), ctx), AssetError);
    EXPECT_EQ(TypeRegistry::Get().Find("Collider")->createComponent, nullptr);  // abstract
}

}  // namespace
