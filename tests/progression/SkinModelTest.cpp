#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/progression/SkinModel.h"

using kitrace::SkinModel;

namespace {

std::set<std::string> Names(const std::vector<engine::MeshRenderer*>& renderers) {
    std::set<std::string> out;
    for (auto* r : renderers) out.insert(r->sceneObject()->name);
    return out;
}

}  // namespace

// The clothes are the material at clothesMaterialIndex, counted in the order the model's
// renderers first use them, whatever the material is called.
TEST(SkinModelTest, TheClothesAreTheMaterialAtTheIndexInFirstUseOrder) {
    engine::Assets::ClearCache();
    engine::Engine engine;
    engine::SceneObject* model = engine::InstantiateByName("templates/characters/Astronaut");
    ASSERT_NE(model, nullptr);
    SkinModel* skin = model->GetComponent<SkinModel>();
    ASSERT_NE(skin, nullptr);
    struct Case {
        int index;
        std::set<std::string> expected;
    };
    // Astronaut: the body wears the first material; LegL, LegR and the eyes the second, the arms the third.
    for (const Case& c : {Case{0, {"Body"}}, Case{1, {"LegL", "LegR", "EyeL", "EyeR"}}, Case{2, {"ArmL", "ArmR"}},
                          Case{3, {"Pack"}}, Case{31, {}}}) {
        SCOPED_TRACE(c.index);
        skin->clothesMaterialIndex = c.index;
        EXPECT_EQ(Names(skin->ClothesRenderers()), c.expected);
    }
    engine::Assets::ClearCache();
}

// Every material of every part takes the colour, the clothes material (wherever it is worn, a
// second slot included) the secondary colour, and a kept object keeps its own look below it too;
// a second recolour finds the same slots although the materials are copies by then.
TEST(SkinModelTest, ColoursEveryMaterialButTheKeptObjectsTheClothesInTheSecondaryColour) {
    engine::Engine engine;
    const auto trim = std::make_shared<engine::Material>("Trim");
    const auto clothes = std::make_shared<engine::Material>("Cloth");
    const auto skinTone = std::make_shared<engine::Material>("Skin");
    trim->SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1));
    skinTone->SetColor(engine::Color(0.9f, 0.7f, 0.6f, 1));
    engine::SceneObject* root = engine::SceneObject::Create("Model");
    root->SetActive(false);  // fields first, then Awake, as a template copy does
    auto part = [&](const char* name, engine::Transform* parent, std::vector<std::shared_ptr<engine::Material>> ms) {
        engine::SceneObject* o = engine::SceneObject::Create(name, parent);
        o->AddComponent<engine::MeshRenderer>()->materials = std::move(ms);
        return o;
    };
    engine::MeshRenderer* body = part("Body", root->transform(), {trim, clothes})->GetComponent<engine::MeshRenderer>();
    engine::MeshRenderer* arm = part("Arm", root->transform(), {clothes})->GetComponent<engine::MeshRenderer>();
    engine::SceneObject* head = part("Head", root->transform(), {skinTone});
    engine::MeshRenderer* eye = part("Eye", head->transform(), {trim})->GetComponent<engine::MeshRenderer>();
    auto* skin = root->AddComponent<SkinModel>();
    skin->clothesMaterialIndex = 1;  // trim first, the cloth second
    skin->keepOwnColor = {engine::Ref<engine::SceneObject>(head)};
    root->SetActive(true);
    for (const float shade : {0.2f, 0.8f}) {
        SCOPED_TRACE(shade);
        const engine::Color color(shade, 0, 0, 1), secondary(0, shade, 0, 1);
        skin->ApplyColors(color, secondary);
        EXPECT_EQ(body->materials[0]->color(), color);
        EXPECT_EQ(body->materials[1]->color(), secondary);
        EXPECT_EQ(arm->materials[0]->color(), secondary);
        EXPECT_EQ(head->GetComponent<engine::MeshRenderer>()->materials[0]->color(), skinTone->color());
        EXPECT_EQ(eye->materials[0]->color(), trim->color()) << "below a kept object";
    }
    EXPECT_EQ(trim->color(), engine::Color(0.5f, 0.5f, 0.5f, 1)) << "the shared materials stay as authored";
}

// Each of the game's characters keeps its eyes and takes the colours on its body and arms.
TEST(SkinModelTest, EveryCharacterKeepsItsEyesAndWearsTheColours) {
    engine::Assets::ClearCache();
    engine::Engine engine;
    for (const char* name : {"Astronaut", "Bear", "Bunny", "Cat", "Chef", "Cowboy", "Diver", "Knight", "Ninja", "Pirate",
                             "Racer", "Robot", "Wizard"}) {
        SCOPED_TRACE(name);
        engine::SceneObject* model = engine::InstantiateByName(std::string("templates/characters/") + name);
        ASSERT_NE(model, nullptr);
        auto colorOf = [&](const char* part) {
            engine::Transform* t = model->transform()->Find(part);
            return t ? t->sceneObject()->GetComponent<engine::MeshRenderer>()->materials[0]->color() : engine::Color(0, 0, 0, 0);
        };
        const engine::Color eye = colorOf("Neck/EyeL");
        const engine::Color color(0.9f, 0.1f, 0.2f, 1), secondary(0.1f, 0.2f, 0.9f, 1);
        model->GetComponent<SkinModel>()->ApplyColors(color, secondary);
        EXPECT_EQ(colorOf("Body"), color);
        EXPECT_EQ(colorOf("ArmL"), secondary);
        EXPECT_EQ(colorOf("Neck/EyeL"), eye);
        engine::Destroy(model);
    }
    engine::Assets::ClearCache();
}
