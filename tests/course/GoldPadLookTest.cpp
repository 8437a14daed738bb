#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "tests/render/GlTestContext.h"

using namespace engine;
using namespace kitrace_test;

namespace {

class GoldPadLook : public GlTest {
protected:
    /// The race's sun and a camera looking down at a gold platform from behind, as in a race;
    /// a gold part lies on the pad's near half.
    Camera* Stage() {
        SceneObject* sun = SceneObject::Create("Sun");
        sun->transform()->SetLocalEulerAngles({50, -30, 0});
        sun->AddComponent<Light>();
        Instantiate(TemplateRef{Template::Load("templates/course/gold/GoldCenteredRaised")});
        SceneObject* part = SceneObject::Create("Part");
        part->transform()->SetLocalPosition({0, 1.0f, 1.4f});
        part->transform()->SetLocalScale({1.2f, 0.5f, 1.2f});
        auto* r = part->AddComponent<MeshRenderer>();
        r->SetMesh("cylinder:12");
        r->SetSharedMaterial(Assets::Load<Material>("materials/course/Gold"));
        SceneObject* cam = SceneObject::Create("Main Camera");
        cam->transform()->SetLocalPosition({0, 7, -4});
        cam->transform()->SetLocalEulerAngles({55, 0, 0});
        auto* c = cam->AddComponent<Camera>();
        c->fieldOfView = 50;
        return c;
    }
    glm::u8vec4 At(const Camera& c, Vector3 world) const {
        const Vector3 s = c.WorldToScreenPoint(world);
        return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

// The pad under the race's sun reads gold (a warm, saturated yellow), not white, with the map's
// shadows and with the soft discs, and the gold part lying on it stays the brighter of the two.
TEST_F(GoldPadLook, ThePadReadsGoldWithEitherShadowsAndThePartOnItStandsOut) {
    REQUIRE_GL();
    const Camera* camera = Stage();
    for (const ShadowTechnique technique : {ShadowTechnique::Map, ShadowTechnique::Blob}) {
        SCOPED_TRACE(technique == ShadowTechnique::Map ? "map" : "blob");
        RenderSettings::shadowTechnique = technique;
        DrawFrame();
        const glm::ivec4 pad(At(*camera, {1.2f, 0.75f, 3.0f}));  // the pad's top, beside the part
        const glm::ivec4 part(At(*camera, {0.0f, 1.25f, 1.4f}));
        EXPECT_GT(pad.x, 150) << pad.x << " " << pad.y << " " << pad.z;
        EXPECT_GT(pad.x - pad.z, 100) << "a white pad has no colour: " << pad.x << " " << pad.y << " " << pad.z;
        EXPECT_GT(pad.y - pad.z, 50) << "gold, not orange or red: " << pad.y << " " << pad.z;
        EXPECT_GT(part.x + part.y, pad.x + pad.y + 30) << "part " << part.x << " " << part.y << ", pad " << pad.x << " " << pad.y;
    }
}

}  // namespace
