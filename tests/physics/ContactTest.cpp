#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestContext.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

using namespace physics_test;

namespace {

/// Counts contact calls and remembers who the other side was.
class ContactCounter : public Component {
public:
    int enter = 0, stay = 0, exit = 0;
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    std::vector<Collider*> others;
    std::function<void(Collider*)> onEnter;
    void OnTriggerEnter(Collider* o) override {
        ++enter;
        others.push_back(o);
        if (onEnter) onEnter(o);
    }
    void OnTriggerStay(Collider*) override { ++stay; }
    void OnTriggerExit(Collider*) override { ++exit; }
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnter;
        others.push_back(c.collider);
    }
    void OnCollisionStay(const Collision&) override { ++collisionStay; }
    void OnCollisionExit(const Collision&) override { ++collisionExit; }
};

ContactCounter* Count(Collider* c) { return c->sceneObject()->AddComponent<ContactCounter>(); }

struct TriggerCase {
    const char* name;
    /// What ends the overlap, applied to the walker's controller and the trigger.
    std::function<void(CharacterController* walker, BoxCollider* trigger)> end;
    int walkerExits;   ///< Exit calls on the walker's object (0 once it is inactive)
    int triggerExits;  ///< Exit calls on the trigger's object
};

class TriggerTable : public ::testing::TestWithParam<TriggerCase> {};

// A controller standing in a trigger for 5 steps, then the case's action, then 5 more steps.
TEST_P(TriggerTable, EnterOnceStayEachStepExitOnce) {
    const TriggerCase& c = GetParam();
    PhysicsTestContext ctx;
    BoxCollider* trigger = ctx.CreateBox("Pickup", {0, 1, 0}, {2, 2, 2}, true);
    CharacterController* walker = ctx.CreateController("Walker", {0, 0, 0});
    ContactCounter* onTrigger = Count(trigger);
    ContactCounter* onWalker = Count(walker);
    ctx.Step(5);
    EXPECT_EQ(onWalker->enter, 1) << c.name;
    EXPECT_EQ(onWalker->stay, 4) << c.name;
    EXPECT_EQ(onTrigger->enter, 1) << c.name;
    EXPECT_EQ(onTrigger->stay, 4) << c.name;
    ASSERT_EQ(onWalker->others, std::vector<Collider*>{trigger});
    ASSERT_EQ(onTrigger->others, std::vector<Collider*>{walker});

    const Ref<ContactCounter> walkerSide(onWalker), triggerSide(onTrigger);
    c.end(walker, trigger);
    ctx.Step(5);
    if (walkerSide) {
        EXPECT_EQ(walkerSide->exit, c.walkerExits) << c.name;
        EXPECT_EQ(walkerSide->stay, 4) << c.name;
        EXPECT_EQ(walkerSide->enter, 1) << c.name;
    }
    if (triggerSide) {
        EXPECT_EQ(triggerSide->exit, c.triggerExits) << c.name;
        EXPECT_EQ(triggerSide->stay, 4) << c.name;
    }
    EXPECT_EQ(ctx.world().contactPairCount(), 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerTable,
    ::testing::Values(
        TriggerCase{"walks out", [](CharacterController* w, BoxCollider*) { w->Move({0, 0, 3}); }, 1, 1},
        TriggerCase{"trigger disabled", [](CharacterController*, BoxCollider* b) { b->SetEnabled(false); }, 1, 1},
        TriggerCase{"trigger deactivated", [](CharacterController*, BoxCollider* b) { b->sceneObject()->SetActive(false); }, 1, 0},
        TriggerCase{"trigger destroyed", [](CharacterController*, BoxCollider* b) { Destroy(b->sceneObject()); }, 1, 0},
        TriggerCase{"trigger collider destroyed", [](CharacterController*, BoxCollider* b) { Destroy(b); }, 1, 1},
        TriggerCase{"walker deactivated", [](CharacterController* w, BoxCollider*) { w->sceneObject()->SetActive(false); }, 0, 1},
        TriggerCase{"walker destroyed", [](CharacterController* w, BoxCollider*) { Destroy(w->sceneObject()); }, 0, 1},
        TriggerCase{"pair ignored", [](CharacterController* w, BoxCollider* b) { Physics::IgnoreCollision(w, b); }, 1, 1}),
    [](const auto& param) {
        std::string n = param.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(PhysicsContacts, ReenablingStartsANewContact) {
    PhysicsTestContext ctx;
    BoxCollider* trigger = ctx.CreateBox("Pickup", {0, 1, 0}, {2, 2, 2}, true);
    ContactCounter* onWalker = Count(ctx.CreateController("Walker", {0, 0, 0}));
    ctx.Step(2);
    trigger->SetEnabled(false);
    ctx.Step(2);
    trigger->SetEnabled(true);
    ctx.Step(2);
    EXPECT_EQ(onWalker->enter, 2);
    EXPECT_EQ(onWalker->exit, 1);
    EXPECT_EQ(onWalker->stay, 2);
}

TEST(PhysicsContacts, StaticPairsNeverMeetButKinematicOnesDo) {
    PhysicsTestContext ctx;
    BoxCollider* floor = ctx.CreateFloor(0);
    BoxCollider* lyingPart = ctx.CreateBox("Part", {0, 0.2f, 0}, {0.5f, 0.5f, 0.5f}, true);
    // A kinematic capsule (a vehicle's body) and a kinematic trigger (a moving ring).
    SceneObject* car = SceneObject::Create("Car");
    car->transform()->SetPosition({5, 1, 0});
    car->AddComponent<Rigidbody>()->isKinematic = true;
    auto* capsule = car->AddComponent<CapsuleCollider>();
    BoxCollider* ring = ctx.CreateBox("Ring", {5, 1, 0.5f}, {1, 1, 1}, true);
    ring->sceneObject()->AddComponent<Rigidbody>()->isKinematic = true;
    ContactCounter* onFloor = Count(floor);
    ContactCounter* onPart = Count(lyingPart);
    ContactCounter* onCar = Count(capsule);
    ContactCounter* onRing = Count(ring);
    ctx.Step(3);
    EXPECT_EQ(onPart->enter, 0);     // static trigger on a static floor
    EXPECT_EQ(onCar->enter, 1);           // the ring
    EXPECT_EQ(onCar->collisionEnter, 1);  // the floor: its capsule reaches down to y = 0
    EXPECT_EQ(onRing->enter, 1);
    EXPECT_EQ(onFloor->collisionEnter, 1);
    EXPECT_EQ(onCar->stay + onCar->collisionStay, 4);
}

TEST(PhysicsContacts, IgnoredPairPassesThroughAndNeverTouches) {
    PhysicsTestContext ctx;
    ctx.CreateFloor(0);
    BoxCollider* racer = ctx.CreateBox("Racer", {0, 1, 4}, {1, 2, 1});
    CharacterController* vehicle = ctx.CreateController("Vehicle", {0, 0, 0});
    Physics::IgnoreCollision(vehicle, racer);
    ContactCounter* onRacer = Count(racer);
    ContactCounter* onVehicle = Count(vehicle);
    ctx.Walk(vehicle, {0, 0, 1}, 10, 1.0);
    EXPECT_GT(vehicle->transform()->position().z, 9.8f);
    EXPECT_EQ(onRacer->enter + onRacer->collisionEnter, 0);
    EXPECT_EQ(onVehicle->others.size(), 1u);  // the floor only
    // Undone, the pair meets again.
    Physics::IgnoreCollision(vehicle, racer, false);
    EXPECT_FALSE(Physics::GetIgnoreCollision(vehicle, racer));
    racer->transform()->SetPosition(vehicle->transform()->position());
    ctx.Step();
    EXPECT_EQ(onRacer->collisionEnter, 1);
}

TEST(PhysicsContacts, IgnoringLastsAcrossDeactivation) {
    PhysicsTestContext ctx;
    BoxCollider* box = ctx.CreateBox("Box", {0, 1, 0}, {1, 1, 1}, true);
    CharacterController* cc = ctx.CreateController("Walker", {0, 0, 0});
    Physics::IgnoreCollision(cc, box);
    box->sceneObject()->SetActive(false);
    ctx.Step();
    box->sceneObject()->SetActive(true);
    ContactCounter* onBox = Count(box);
    ctx.Step(2);
    EXPECT_EQ(onBox->enter, 0);
    EXPECT_TRUE(Physics::GetIgnoreCollision(cc, box));
}

// Three parts in one walker's reach; the first callback destroys or deactivates things.
TEST(PhysicsContacts, CallbacksMayDestroyAndDeactivateDuringDispatch) {
    for (int mode = 0; mode < 3; ++mode) {
        PhysicsTestContext ctx;
        std::vector<BoxCollider*> parts;
        for (int i = 0; i < 3; ++i) parts.push_back(ctx.CreateBox("Part" + std::to_string(i), {0, 1, 0}, {1, 1, 1}, true));
        CharacterController* walker = ctx.CreateController("Walker", {0, 0, 0});
        ContactCounter* onWalker = Count(walker);
        onWalker->onEnter = [&, mode](Collider* other) {
            if (mode == 0) for (auto* p : parts) Destroy(p->sceneObject());       // everything, itself included
            if (mode == 1) walker->sceneObject()->SetActive(false);                // the receiver
            if (mode == 2) other->SetEnabled(false);                               // the part just touched
        };
        ctx.Step(3);
        // Once the first part's callback ran, no other pair reached the walker in that step.
        EXPECT_EQ(onWalker->enter, mode == 2 ? 3 : 1) << mode;
        EXPECT_EQ(onWalker->stay, 0) << mode;
    }
}

TEST(PhysicsContacts, CollisionReportsPointsNormalsAndBodies) {
    PhysicsTestContext ctx;
    BoxCollider* floor = ctx.CreateFloor(0);
    Rigidbody* crate = ctx.CreateDynamicBox("Crate", {0, 0.49f, 0}, {1, 1, 1});
    struct Probe : Component {
        Collision last;
        int count = 0;
        void OnCollisionStay(const Collision& c) override { last = c, ++count; }
    };
    auto* onFloor = floor->sceneObject()->AddComponent<Probe>();
    auto* onCrate = crate->sceneObject()->AddComponent<Probe>();
    ctx.Step(3);
    ASSERT_GT(onFloor->count, 0);
    ASSERT_GT(onCrate->count, 0);
    EXPECT_EQ(onFloor->last.rigidbody, crate);
    EXPECT_EQ(onCrate->last.rigidbody, nullptr);
    EXPECT_EQ(onCrate->last.collider, floor);
    ASSERT_FALSE(onCrate->last.contacts.empty());
    EXPECT_NEAR(onCrate->last.contacts[0].normal.y, 1.0f, 1e-3f);   // from the floor up to the crate
    EXPECT_NEAR(onFloor->last.contacts[0].normal.y, -1.0f, 1e-3f);  // from the crate down to the floor
    EXPECT_NEAR(onCrate->last.contacts[0].point.y, 0.0f, 0.02f);
}

TEST(PhysicsContacts, CollidersOnAParentBodyReportToTheBodysObjectToo) {
    PhysicsTestContext ctx;
    BoxCollider* wall = ctx.CreateBox("Wall", {0, 1, 0}, {1, 2, 1}, true);
    SceneObject* vehicle = SceneObject::Create("Vehicle");
    vehicle->AddComponent<Rigidbody>()->isKinematic = true;
    ContactCounter* onVehicle = vehicle->AddComponent<ContactCounter>();
    SceneObject* bumper = SceneObject::Create("Bumper", vehicle->transform());
    bumper->transform()->SetLocalPosition({0, 1, 0.5f});
    auto* sphere = bumper->AddComponent<SphereCollider>();
    ctx.Step(2);
    EXPECT_EQ(onVehicle->enter, 1);
    EXPECT_EQ(onVehicle->stay, 1);
    EXPECT_EQ(sphere->attachedRigidbody(), vehicle->GetComponent<Rigidbody>());
    EXPECT_EQ(onVehicle->others, std::vector<Collider*>{wall});
}

// Which component types the contact dispatch tells at all: any override on the way down counts,
// and one it cannot see (private) counts too.
struct Silent : Component {};
struct HearsOneExit : Component {
    void OnCollisionExit(const Collision&) override {}
};
struct InheritsHearing : HearsOneExit {};
class HearsPrivately : public Component {
    void OnTriggerStay(Collider*) override {}
};
static_assert(!Component::HasContactHooks<Component>());
static_assert(!Component::HasContactHooks<Silent>());
static_assert(!Component::HasContactHooks<Transform>());
static_assert(Component::HasContactHooks<HearsOneExit>());
static_assert(Component::HasContactHooks<InheritsHearing>());
static_assert(Component::HasContactHooks<HearsPrivately>());
static_assert(Component::HasContactHooks<ContactCounter>());

// The receivers of a pair are kept between steps: components that come or go while it lasts.
TEST(PhysicsContacts, ReceiversFollowComponentsAddedAndDestroyedWhileTouching) {
    PhysicsTestContext ctx;
    BoxCollider* trigger = ctx.CreateBox("Pickup", {0, 1, 0}, {2, 2, 2}, true);
    CharacterController* walker = ctx.CreateController("Walker", {0, 0, 0});
    ctx.Step(2);
    ContactCounter* first = Count(walker);
    ContactCounter* added = nullptr;
    ctx.Step();
    EXPECT_EQ(first->enter, 0);  // the pair had begun before it came
    EXPECT_EQ(first->stay, 1);

    // One added by a callback is not told in the call that added it, then told every step.
    first->onEnter = nullptr;
    trigger->SetEnabled(false);
    ctx.Step();
    trigger->SetEnabled(true);
    first->onEnter = [&](Collider*) {
        if (!added) added = Count(walker);
    };
    ctx.Step();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(first->enter, 1);
    EXPECT_EQ(added->enter + added->stay, 0);
    ctx.Step();
    EXPECT_EQ(added->stay, 1);

    // A destroyed one is freed at the end of its frame and never told again.
    const Ref<ContactCounter> gone(first);
    Destroy(first);
    ctx.Step(3);
    EXPECT_FALSE(gone);
    EXPECT_EQ(added->stay, 4);
}

// A collider's body decides whose components hear too; the body may come and go mid-contact.
TEST(PhysicsContacts, ABodyTakingOrLeavingAColliderChangesWhoIsTold) {
    PhysicsTestContext ctx;
    BoxCollider* ring = ctx.CreateBox("Ring", {0, 1, 0}, {2, 2, 2}, true);
    ring->sceneObject()->AddComponent<Rigidbody>()->isKinematic = true;
    SceneObject* vehicle = SceneObject::Create("Vehicle");
    ContactCounter* onVehicle = vehicle->AddComponent<ContactCounter>();
    SceneObject* bumper = SceneObject::Create("Bumper", vehicle->transform());
    bumper->transform()->SetLocalPosition({0, 1, 0});
    ContactCounter* onBumper = Count(bumper->AddComponent<SphereCollider>());
    ctx.Step(2);
    EXPECT_EQ(onBumper->enter + onBumper->stay, 2);
    EXPECT_EQ(onVehicle->enter + onVehicle->stay, 0);  // no body: the bumper stands alone

    Rigidbody* body = vehicle->AddComponent<Rigidbody>();
    body->isKinematic = true;
    ctx.Step(2);
    EXPECT_EQ(onBumper->enter + onBumper->stay, 4);
    EXPECT_EQ(onVehicle->stay, 2);

    Destroy(body);
    ctx.Step();  // the body leaves at the end of this frame
    ctx.Step(2);
    EXPECT_EQ(onBumper->enter + onBumper->stay, 7);
    EXPECT_EQ(onVehicle->stay, 3);
}

// More receivers on a side than a delivery keeps at hand: all told, in their object's order, and
// one destroyed by an earlier one's callback is not told.
TEST(PhysicsContacts, ManyReceiversOnASideAreToldInOrder) {
    struct Probe : Component {
        int id = 0;
        std::vector<int>* log = nullptr;
        std::function<void()> onStay;
        void OnTriggerStay(Collider*) override {
            log->push_back(id);
            if (onStay) onStay();
        }
    };
    PhysicsTestContext ctx;
    ctx.CreateBox("Pickup", {0, 1, 0}, {2, 2, 2}, true);
    CharacterController* walker = ctx.CreateController("Walker", {0, 0, 0});
    std::vector<int> log;
    std::vector<Probe*> probes;
    for (int i = 0; i < 7; ++i) {
        probes.push_back(walker->sceneObject()->AddComponent<Probe>());
        probes.back()->id = i;
        probes.back()->log = &log;
    }
    ctx.Step(2);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    log.clear();
    probes[1]->onStay = [&] {
        Destroy(probes[5]);
        probes[1]->onStay = nullptr;
    };
    ctx.Step(2);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 4, 6, 0, 1, 2, 3, 4, 6}));
}

}  // namespace
