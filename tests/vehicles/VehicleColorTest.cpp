/*
 * Checks that recolouring a car reaches its body and an ordinary part placed on it, but not four
 * named pieces, a gold part or the shared material asset. The test mounts both parts, steps the
 * engine until they have landed, and only then sets the colour. One helper finds an object by
 * name, the other compares its materials with a colour.
 */
#include <string>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/assembly/GoldItem.h"
#include "tests/vehicles/DrivingWorld.h"

using namespace kitrace;
using engine::Color;
using engine::SceneObject;

namespace {

/// Whether every material of every renderer under o has colour c.
bool AllColored(SceneObject* o, const Color& c) {
    for (engine::MeshRenderer* r : o->GetComponentsInChildren<engine::MeshRenderer>(true))
        for (const auto& m : r->materials)
            if (!m || !(m->color() == c)) return false;
    // An object without renderers or materials also ends here and counts as coloured.
    return true;
}

// Finds only objects that carry a mesh renderer themselves; the first match wins, and AllColored
// must not be given the null of a failed search.
SceneObject* Child(SceneObject* root, const std::string& name) {
    for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->sceneObject()->name == name) return r->sceneObject();
    return nullptr;
}

}  // namespace

TEST_F(DrivingWorld, SetColorColorsEveryRendererAndPlacedPartButTheKeptOnesAndGold) {
    Vehicle* v = Spawn("Car", VehicleType::Car);
    auto gold = std::make_shared<engine::Material>("Gold");
    gold->SetColor(Color(1, 0.8f, 0.1f, 1));
    SceneObject* plain = nullptr;
    SceneObject* golden = nullptr;
    for (int i = 0; i < 2; ++i) {
        SceneObject* part = engine::InstantiateByName("templates/vehicles/CarPart");
        if (i == 1) part->AddComponent<GoldItem>()->initialize(0.1f, gold, {});
        (i == 0 ? plain : golden) = part;
        v->PutVehicleItemOn(part->GetComponent<VehicleItem>());
    }
    engine->Step(40);  // both parts have landed in their slots
    // Far from the gold's (1, 0.8, 0.1), so neither colour can pass for the other.
    const Color red(0.9f, 0.1f, 0.1f, 1);
    v->setColor(red);
    EXPECT_TRUE(AllColored(Child(v->sceneObject(), "Chassis"), red));
    EXPECT_TRUE(AllColored(Child(v->sceneObject(), "Cabin"), red));
    EXPECT_TRUE(AllColored(plain, red)) << "placed parts take the colour too";
    for (const char* kept : {"Windscreen", "Seat", "Bumper", "Rack"}) EXPECT_FALSE(AllColored(Child(v->sceneObject(), kept), red)) << kept;
    EXPECT_TRUE(AllColored(golden, gold->color())) << "gold parts stay gold";
    // The colour is written on the renderers' own copies, never on the shared asset.
    auto asset = engine::Assets::Load<engine::Material>("materials/course/VehicleBody");
    EXPECT_FALSE(asset->color() == red);
}
