/*
 * Checks how a course piece tiles its road texture when it starts. The repeat along the road
 * follows the road's length in world units and the offset follows the piece's z, so the pattern
 * runs on from piece to piece. All cases are built from one shared material, which must stay
 * unchanged while each piece gets its own copy.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/course/ObstacleSegment.h"

using namespace kitrace;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Both pointers are borrowed from objects living in the engine's scene, so a Piece must not be
// used after its engine is gone.
struct Piece {
    ObstacleSegment* segment;
    engine::MeshRenderer* road;
};

/// A piece whose road mesh shares `material`, placed and scaled like the builder and the
/// templates do, then started.
Piece MakePiece(engine::Engine& e, const std::shared_ptr<engine::Material>& material, float pieceZ, Vector3 pieceScale,
                float roadDepth) {
    SceneObject* root = SceneObject::Create("Piece");
    auto* segment = root->AddComponent<ObstacleSegment>();
    SceneObject* road = SceneObject::Create("Road");
    road->transform()->SetParent(root->transform(), false);
    // Centred half its depth ahead, so the road begins at the piece's origin and the piece's z is
    // where the road starts.
    road->transform()->SetLocalPosition(Vector3(0, -0.5f, roadDepth * 0.5f));
    road->transform()->SetLocalScale(Vector3(20, 1, roadDepth));
    auto* renderer = road->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(material);
    segment->roadMeshes.emplace_back(renderer);
    // Place, scale and the roadMeshes entry must be set before the step below, because tiling
    // happens once in Start and uses them.
    root->transform()->SetPosition(Vector3(0, 0, pieceZ));
    root->transform()->SetLocalScale(pieceScale);
    e.Step();  // Start tiles the road
    return {segment, renderer};
}

}  // namespace

TEST(CourseRoadTiling, ScaleFollowsWorldLengthAndOffsetFollowsThePiecesPlace) {
    engine::Engine e;
    auto road = std::make_shared<engine::Material>("Road");
    road->SetTextureScale("_MainTex", Vector2(1.5f, 4));
    road->SetTextureOffset("_MainTex", Vector2(0.25f, 0.7f));
    struct Case { float z; Vector3 scale; float depth; float tiles; float offset; const char* what; };
    // The pattern repeats 0.036 times per world unit: 50 long gives 50 * 0.036 = 1.8, and z 100
    // gives an offset of -100 * 0.036 = -3.6. The stretched piece counts as 25 * 2 = 50 long and
    // so also gets 1.8. Mirroring in x leaves both values alone.
    const Case cases[] = {
        {100, {1, 1, 1}, 50, 1.8f, -3.6f, "50 long at z 100"},
        {0, {1, 1, 1}, 30, 1.08f, 0, "30 long at the origin"},
        {54, {-1, 1, 1}, 40, 1.44f, -1.944f, "mirrored across the course"},
        {20, {1, 1, 2}, 25, 1.8f, -0.72f, "stretched by its parent to 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Piece piece = MakePiece(e, road, c.z, c.scale, c.depth);
        const auto& material = piece.road->sharedMaterial();
        EXPECT_NEAR(material->mainTextureScale().y, c.tiles, 1e-5f);
        EXPECT_NEAR(material->mainTextureOffset().y, c.offset, 1e-5f);
        // Just the y parts are computed; the authored x values 1.5 and 0.25 must survive, while
        // the authored y values 4 and 0.7 are replaced.
        EXPECT_FLOAT_EQ(material->mainTextureScale().x, 1.5f) << "across the road as authored";
        EXPECT_FLOAT_EQ(material->mainTextureOffset().x, 0.25f);
        EXPECT_NE(material.get(), road.get()) << "each piece tiles its own copy";
    }
    EXPECT_EQ(road->mainTextureScale(), Vector2(1.5f, 4)) << "the shared road material is left alone";
    EXPECT_EQ(road->mainTextureOffset(), Vector2(0.25f, 0.7f));
}
