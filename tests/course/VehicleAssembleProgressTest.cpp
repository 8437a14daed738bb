/*
 * Checks the counter over a vehicle that shows how many of its part slots are filled. The fixture
 * builds a vehicle with empty and filled slots, copies the shipped counter template under it and
 * initializes it; after that a test changes a slot or the seat state and calls UpdateVisualState
 * to refresh the counter. Visibility depends on a seat state supplied through
 * VehicleProgressHooks, which is shared by the whole process and has to be reset between tests. A
 * rise in the count also triggers a pulse of the text and a puff.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/assembly/VehicleAssembleProgress.h"
#include "game/assembly/VehicleItem.h"
#include "game/assembly/VehicleItemPosition.h"
#include "game/assembly/VehicleProgressHooks.h"

using namespace kitrace;
using engine::SceneObject;

namespace {

class CourseVehicleProgress : public ::testing::Test {
protected:
    void SetUp() override { engine::Assets::ClearCache(); }
    // The hooks outlive the fixture, and a test may leave behind a lambda that refers to its own
    // local variables. Resetting them keeps a later test from calling it.
    void TearDown() override { VehicleProgressHooks::Get() = {}; }

    /// A vehicle with `slots` part slots, the first `filled` holding a part, and the shipped
    /// counter copied under it.
    VehicleAssembleProgress* Vehicle(int slots, int filled) {
        SceneObject* vehicle = SceneObject::Create("Car");
        for (int i = 0; i < slots; ++i) {
            SceneObject* slot = SceneObject::Create("Slot");
            slot->transform()->SetParent(vehicle->transform(), false);
            auto* position = slot->AddComponent<VehicleItemPosition>();
            if (i < filled) {
                SceneObject* part = SceneObject::Create("Part");
                part->transform()->SetParent(slot->transform(), false);
                // Parenting the part under the slot does not fill it in this setup; the slot's
                // Item is set by hand.
                position->Item = part->AddComponent<VehicleItem>();
            }
        }
        // The counter is added after the slots, so the slots keep child indices 0 to slots - 1,
        // which the tests use with GetChild.
        SceneObject* copy = engine::InstantiateByName("templates/course/VehicleAssembleProgress", vehicle->transform());
        auto* progress = copy ? copy->GetComponent<VehicleAssembleProgress>() : nullptr;
        // Initialize comes last, when the slots and parts are in place, since the text is expected
        // to be right without a further refresh. A template that fails to load gives null, which
        // the tests assert on first.
        if (progress) progress->Initialize(vehicle);
        return progress;
    }
    static bool Shown(const VehicleAssembleProgress& p) {
        return p.carArea->activeSelf() && p.carText->sceneObject()->activeSelf();
    }
    // This is not the opposite of Shown: when just one of the two objects is active, both
    // functions return false. Checking both catches a counter that is half hidden.
    static bool Hidden(const VehicleAssembleProgress& p) {
        return !p.carArea->activeSelf() && !p.carText->sceneObject()->activeSelf();
    }
    engine::Engine engine;
};

}  // namespace

TEST_F(CourseVehicleProgress, CounterCountsFilledSlotsOfAll) {
    struct Case { int slots; int filled; const char* text; };
    // No seat state hook is set here, and the counter is then shown. A vehicle without slots must
    // read 0/0.
    for (const Case c : {Case{6, 0, "0/6"}, Case{6, 3, "3/6"}, Case{6, 6, "6/6"}, Case{4, 1, "1/4"}, Case{0, 0, "0/0"}}) {
        VehicleAssembleProgress* progress = Vehicle(c.slots, c.filled);
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->carText->text, c.text);
        EXPECT_TRUE(Shown(*progress)) << c.text;
    }
}

TEST_F(CourseVehicleProgress, ShownOnlyWhileTheUserIsOutsideAndInControl) {
    VehicleAssembleProgress* progress = Vehicle(6, 2);
    ASSERT_NE(progress, nullptr);
    struct Case { VehicleSeatState seat; bool shown; const char* what; };
    // The three flags are, in order, whether the user is driving, whether the user is in control,
    // and whether the vehicle is the user's. One combination shows the counter; the last case
    // repeats it to prove that hiding can be undone.
    const Case cases[] = {
        {{false, true, true}, true, "the user assembling"},
        {{true, true, true}, false, "the user driving"},
        {{false, false, true}, false, "the user knocked over or finished"},
        {{false, true, false}, false, "a computer racer's vehicle"},
        {{false, true, true}, true, "the user outside again"},
    };
    for (const Case& c : cases) {
        // The lambda holds c by reference, so it is valid for this iteration alone and is replaced
        // at the start of the next.
        VehicleProgressHooks::Get().seatState = [&c](const SceneObject&) { return c.seat; };
        progress->UpdateVisualState();
        EXPECT_EQ(Shown(*progress), c.shown) << c.what;
        EXPECT_EQ(Hidden(*progress), !c.shown) << c.what;
    }
}

TEST_F(CourseVehicleProgress, ThePartThatLandsRaisesTheCountOnTheNextRefresh) {
    VehicleAssembleProgress* progress = Vehicle(5, 4);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->carText->text, "4/5");
    // Four of the five slots are filled from the front, so child 4 is the empty one.
    auto* slot = progress->vehicle->transform()->GetChild(4)->sceneObject()->GetComponent<VehicleItemPosition>();
    SceneObject* part = SceneObject::Create("Part");
    slot->Item = part->AddComponent<VehicleItem>();
    progress->UpdateVisualState();
    EXPECT_EQ(progress->carText->text, "5/5");
    engine::Destroy(part);  // a part that died with something else leaves its slot empty
    // The slot's Item is never cleared by hand: after this step the reference to the destroyed
    // part must count as empty, bringing the count from 5 back to 4.
    engine.Step();
    progress->UpdateVisualState();
    EXPECT_EQ(progress->carText->text, "4/5");
}

TEST_F(CourseVehicleProgress, ALandedPartPulsesTheCounterAndPuffsOnlyWhenTheCountGoesUp) {
    VehicleAssembleProgress* progress = Vehicle(5, 3);
    ASSERT_NE(progress, nullptr);
    const float rest = progress->carText->fontSize;
    // Looks at root objects only, so a puff parented under the vehicle would not be counted. Each
    // name match adds 1 to n.
    auto puffs = [this] {
        int n = 0;
        for (auto* root : engine.Roots()) n += root->name == "SmokePuff";
        return n;
    };
    progress->UpdateVisualState();  // the same count again: nothing happens
    engine.Step(2);
    EXPECT_EQ(progress->carText->fontSize, rest);
    EXPECT_EQ(puffs(), 0);

    // Three slots are filled, so child 3 is the first empty one and filling it raises the count
    // from 3 to 4.
    auto* slot = progress->vehicle->transform()->GetChild(3)->sceneObject()->GetComponent<VehicleItemPosition>();
    slot->Item = SceneObject::Create("Part")->AddComponent<VehicleItem>();
    progress->UpdateVisualState();
    // The puff is there straight after the refresh, before any frame has run.
    EXPECT_EQ(puffs(), 1);
    float largest = rest;
    // The peak is tracked frame by frame because the pulse has come and gone when the 30 frames,
    // half a second, are over.
    for (int i = 0; i < 30; ++i) {
        engine.Step();
        largest = std::max(largest, progress->carText->fontSize);
    }
    EXPECT_GT(largest, rest * 1.3f);
    // An exact comparison: the text must return to its very starting size, or small errors would
    // add up over many landed parts.
    EXPECT_EQ(progress->carText->fontSize, rest) << "back to its size";
}
