/*
 * Builds the scene that render tests draw, out of the engine's primitive meshes. AddShape makes
 * one placed and coloured object, and BuildShowcaseScene calls it for the ground, the road and the
 * props before adding a sun and a camera. The camera is returned so that a caller can still change
 * its viewport or depth before drawing.
 */
#include "tests/render/ShowcaseScene.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace kitrace_test {

// Each call makes a new material, so changing the colour or shader of one shape leaves the others
// alone. The name serves both the object and its material.
SceneObject* AddShape(const char* name, const char* mesh, Vector3 position, Vector3 scale, Color color, Vector3 euler) {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->SetLocalPosition(position);
    o->transform()->SetLocalScale(scale);
    o->transform()->SetLocalEulerAngles(euler);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    auto m = std::make_shared<Material>(name, "Lit");
    m->SetColor("_Color", color);
    r->SetSharedMaterial(m);
    return o;
}

Camera* BuildShowcaseScene() {
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform()->SetLocalEulerAngles({50, -35, 0});
    sun->AddComponent<Light>();

    SceneObject* ground = AddShape("Grass", "plane", {0, 0, 20}, {80, 1, 120}, Color(1, 1, 1));
    auto grass = ground->GetComponent<MeshRenderer>()->GetMaterial();
    grass->SetTexture("_MainTex", Texture::Get("grass"));
    // 80 / 8 and 120 / 12 both give 10, so the repeats keep the ground's proportions and the grass
    // is not stretched one way.
    grass->SetTextureScale("_MainTex", {8, 12});
    // The centre at 0.05 is half the 0.1 thickness, which puts the road's underside level with the
    // grass and its top at 0.1.
    SceneObject* road = AddShape("Road", "box", {0, 0.05f, 20}, {8, 0.1f, 100}, Color(1, 1, 1));
    auto asphalt = road->GetComponent<MeshRenderer>()->GetMaterial();
    asphalt->SetTexture("_MainTex", Texture::Get("road"));
    asphalt->SetTextureScale("_MainTex", {1, 12});

    // 0.85 is the road's top at 0.1 plus half the crate's height of 1.5, so the crate rests on the
    // road; change the height and the centre has to move with it.
    AddShape("Crate", "box", {-2.2f, 0.85f, 6}, {1.5f, 1.5f, 1.5f}, Color(1.0f, 0.55f, 0.2f), {0, 20, 0});
    AddShape("Ramp", "wedge", {2.0f, 0.6f, 9}, {2.5f, 1.0f, 3.0f}, Color(0.3f, 0.75f, 1.0f));
    AddShape("Ball", "sphere", {0.0f, 1.1f, 12}, {2, 2, 2}, Color(1.0f, 0.3f, 0.45f));
    AddShape("Pillar", "cylinder", {-5.5f, 2.0f, 14}, {1.4f, 4, 1.4f}, Color(0.65f, 0.5f, 0.95f));
    SceneObject* hex = AddShape("Hex", "cylinder:6", {5.5f, 1.5f, 15}, {1.6f, 3, 1.6f}, Color(1.0f, 0.85f, 0.25f));
    hex->GetComponent<MeshRenderer>()->GetMaterial()->SetFloat("_Flat", 1);
    AddShape("Racer", "capsule", {-1.6f, 1.0f, 3.5f}, {0.8f, 0.5f, 0.8f}, Color(0.2f, 0.85f, 0.45f));
    AddShape("Cone", "cone", {2.4f, 0.6f, 4}, {0.9f, 1.2f, 0.9f}, Color(1.0f, 0.45f, 0.1f));
    AddShape("Ring", "torus", {0.0f, 3.2f, 20}, {4, 4, 4}, Color(1.0f, 0.9f, 0.2f), {90, 0, 0});

    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    // From 5.5 up and pitched 22 degrees down, the middle of the view meets the ground about 13.6
    // ahead, near z 7.6, between the crate and the ramp.
    cam->transform()->SetLocalPosition({0, 5.5f, -6});
    cam->transform()->SetLocalEulerAngles({22, 0, 0});
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = 60;
    return c;
}

}  // namespace kitrace_test
