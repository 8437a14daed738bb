#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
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
    // Astronaut: Body, ArmL, ArmR wear the first material; LegL, LegR and the eyes the second.
    for (const Case& c : {Case{0, {"Body", "ArmL", "ArmR"}}, Case{1, {"LegL", "LegR", "EyeL", "EyeR"}}, Case{2, {"Pack"}}, Case{31, {}}}) {
        SCOPED_TRACE(c.index);
        skin->clothesMaterialIndex = c.index;
        EXPECT_EQ(Names(skin->ClothesRenderers()), c.expected);
    }
    engine::Assets::ClearCache();
}
