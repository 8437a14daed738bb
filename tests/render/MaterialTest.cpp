/*
 * Checks materials from three sides: how renderers share and copy them, how properties are read,
 * written and loaded from JSON, and how they group renderers into draws. A renderer reads its
 * shared material as it is, while GetMaterial gives it a copy of its own, and that copy is what
 * later splits it from a batch. Nothing here opens a window: batching is checked on the built
 * DrawList, and the texture test at the end looks only at pixels in memory.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

class RenderMaterial : public ::testing::Test {
protected:
    // Makes an object with a renderer using the given material. The default position lies ahead of
    // a camera at the origin looking along +z.
    MeshRenderer* Renderer(const std::shared_ptr<Material>& m, Vector3 at = {0, 0, 10}) {
        SceneObject* o = SceneObject::Create("R");
        o->transform()->SetLocalPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(m);
        return r;
    }
    Engine engine;
};

TEST_F(RenderMaterial, WritingCopiesOnceAndLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>("Ground");
    shared->SetColor("_Color", Color(0, 1, 0));
    MeshRenderer* a = Renderer(shared);
    MeshRenderer* b = Renderer(shared);
    // Compares pointers, not contents: both renderers must hold the very same object until one
    // asks to write.
    EXPECT_EQ(a->sharedMaterial(), shared) << "reading does not copy";

    auto own = a->GetMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "Ground (Instance)");
    own->SetColor("_Color", Color(1, 0, 0));
    EXPECT_EQ(shared->GetColor("_Color"), Color(0, 1, 0));
    EXPECT_EQ(b->sharedMaterial()->GetColor("_Color"), Color(0, 1, 0));
    EXPECT_EQ(a->GetMaterial(), own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), own);

    // Handing the renderer another material (or our copy to another renderer) shares it again.
    a->SetSharedMaterial(shared);
    // Assigning the shared material dropped the earlier copy, so asking to write makes a new one
    // rather than bringing the old one back.
    auto second = a->GetMaterial();
    EXPECT_NE(second, own);
    b->SetSharedMaterial(own);
    EXPECT_NE(b->GetMaterial(), own) << "b did not make that copy, so writing copies it";
}

TEST_F(RenderMaterial, PropertiesByName) {
    Material m("Pad");
    EXPECT_TRUE(m.HasProperty("_Color")) << "a shader's properties exist with their defaults";
    EXPECT_EQ(m.GetColor("_Color"), Color(1, 1, 1));
    EXPECT_FALSE(m.HasProperty("_ColorMin"));
    // HasProperty is the way to tell a missing colour from one that was set to clear black, since
    // both read the same.
    EXPECT_EQ(m.GetColor("_ColorMin"), Color(0, 0, 0, 0)) << "missing reads as clear black";
    // A name the shader doesn't declare can still be set from code; a file that uses an unknown
    // colour name is rejected, as the bad-file cases below show.
    m.SetColor("_ColorMin", Color(0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.GetColor("_ColorMin"), Color(0.2f, 0.3f, 0.4f));
    m.SetFloat("_Glossiness", 0.7f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.7f);
    m.SetVector("_Scroll", {1, 2, 3, 4});
    EXPECT_EQ(m.GetVector("_Scroll"), Vector4(1, 2, 3, 4));
    m.SetTextureScale("_MainTex", {2, 8});
    m.SetTextureOffset("_MainTex", {0, 0.25f});
    EXPECT_EQ(m.mainTextureScale(), Vector2(2, 8));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0, 0.25f));
    EXPECT_EQ(m.GetTexture("_MainTex")->name(), "white") << "setting the scale keeps the texture";
    const auto before = m.version();
    m.SetColor("_Color", Color(1, 0, 0));
    // Only growth is checked, so callers may compare versions to notice a write but shouldn't
    // count writes by them.
    EXPECT_GT(m.version(), before);
    Material sky("Sky", "Sky");
    EXPECT_TRUE(sky.HasProperty("_SkyColor2"));
    // An unknown shader name fails when the material is constructed, not later when it is drawn.
    EXPECT_THROW(Material("X", "Toon"), std::invalid_argument);
}

TEST_F(RenderMaterial, LoadsFromAssets) {
    auto ground = Assets::Load<Material>("materials/Ground");
    EXPECT_EQ(ground->name, "Ground");
    EXPECT_EQ(ground->GetTexture("_MainTex")->name(), "grass");
    EXPECT_EQ(ground->mainTextureScale(), Vector2(8, 8));
    EXPECT_EQ(Assets::Load<Material>("materials/Ground"), ground) << "cached: shared by every renderer";
    auto sky = Assets::Load<Material>("materials/Sky");
    EXPECT_EQ(sky->shader(), "Sky");
    EXPECT_NEAR(sky->GetColor("_SkyColor1").b, 248.0f / 255.0f, 1e-5);
}

// One faulty file: its JSON, the path of the member at fault, and a word the error message must
// contain.
struct BadMaterial {
    const char* json;
    const char* where;
    const char* mentions;
};

TEST_F(RenderMaterial, BadFilesNameTheMemberAndWhatWasExpected) {
    // The message should help fix the file: the misspelt _Colour must bring up _Color, and a
    // top-level "color" must bring up "colors". Valid names depend on the shader, so _Color is
    // refused for Sky and the message must mention _SkyColor1.
    const BadMaterial cases[] = {
        {R"({"shader": "Toon"})", "/shader", "Gradient"},
        {R"({"colors": {"_Colour": "#FF0000"}})", "/colors/_Colour", "_Color"},
        {R"({"colors": {"_Color": "red"}})", "/colors/_Color", ""},
        {R"({"floats": {"_Glossiness": "high"}})", "/floats/_Glossiness", ""},
        {R"({"textures": {"_MainTex": "marble"}})", "/textures/_MainTex/texture", "road"},
        {R"({"textures": {"_MainTex": {"texture": "road", "tile": [1, 2]}}})", "/textures/_MainTex/tile", "scale"},
        {R"({"color": "#FF0000"})", "/color", "colors"},
        {R"({"shader": "Sky", "colors": {"_Color": "#FF0000"}})", "/colors/_Color", "_SkyColor1"},
    };
    for (const BadMaterial& c : cases) {
        try {
            Material::FromJson(Json::parse(c.json), "materials/Bad", "materials/Bad.json");
            // Reached only if nothing was thrown. The failure isn't fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file, "materials/Bad.json");
            EXPECT_EQ(e.where, c.where) << c.json;
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

// Renderers sharing a material and mesh cost one draw; a per-renderer copy splits it off.
TEST_F(RenderMaterial, DrawsAreBatchedByMaterial) {
    auto shared = std::make_shared<Material>("Crate");
    std::vector<MeshRenderer*> rs;
    // x runs from 0 to 4 and z from 10 to 29, which keeps every object in view. The tightest is i
    // = 4: at z = 14 the view is about 4.3 wide to each side, and x is 4.
    for (int i = 0; i < 20; ++i) rs.push_back(Renderer(shared, {static_cast<float>(i % 5), 0, 10.0f + static_cast<float>(i)}));
    rs[3]->SetMesh("sphere");
    // glm's perspective looks along -z, while the scene has +z ahead, so z is flipped first.
    // Without the flip the objects would count as behind the camera.
    const Matrix4 vp = glm::perspective(1.0f, 0.5625f, 0.3f, 1000.0f) * glm::scale(Matrix4(1.0f), Vector3(1, 1, -1));
    DrawList list;
    list.Build(vp, {0, 0, 0}, -1, DrawList::Purpose::Camera);
    EXPECT_EQ(list.opaque.size(), 2u) << "boxes and the one sphere";
    rs[5]->GetMaterial()->SetColor("_Color", Color(1, 0, 0));
    rs[6]->transform()->SetLocalScale({-1, 1, 1});  // mirrored: winds the other way
    list.Build(vp, {0, 0, 0}, -1, DrawList::Purpose::Camera);
    // Four draws: 17 plain boxes, the sphere, the recoloured box and the mirrored one.
    EXPECT_EQ(list.opaque.size(), 4u);
    int instances = 0;
    for (const DrawBatch& b : list.opaque) instances += b.instanceCount;
    // The same list is built again, so a total of 20 rather than 40 also shows that Build starts
    // afresh.
    EXPECT_EQ(instances, 20);
    rs[7]->transform()->SetLocalPosition({0, 0, -50});  // behind the camera: culled
    rs[8]->sceneObject()->SetActive(false);
    engine::Destroy(rs[9]->sceneObject());
    list.Build(vp, {0, 0, 0}, -1, DrawList::Purpose::Camera);
    // Culled, inactive and destroyed renderers are all left out: 20 - 3 = 17.
    EXPECT_EQ(list.renderersSeen, 17);
}

}  // namespace

// Nothing is painted or decoded until a texture is drawn or read: a headless run never pays.
TEST(RenderTexture, PixelsAreMadeWhenFirstNeeded) {
    // An earlier test may have left these textures cached with their pixels already made, which
    // would break the first check below.
    Texture::ClearCache();
    struct Case { const char* name; int size; };
    for (const Case c : {Case{"road", 256}, Case{"checker", 64}, Case{"circle", 64}}) {
        const auto t = Texture::Get(c.name);
        EXPECT_FALSE(t->hasPixels()) << c.name;
        EXPECT_EQ(t->width(), c.size) << c.name;  // the size is known before the pixels
        ASSERT_EQ(t->pixels().size(), static_cast<std::size_t>(c.size * c.size * 4)) << c.name;
        EXPECT_TRUE(t->hasPixels()) << c.name;
    }
    // The checker's first texel is a full square's colour, whichever it is: painted, not zeros.
    const auto& px = Texture::Get("checker")->pixels();
    // Byte 3 is the first texel's alpha. A black square would have zero colour bytes too, so only
    // alpha tells painted from untouched.
    EXPECT_EQ(px[3], 255);
    Texture::ClearCache();
}
