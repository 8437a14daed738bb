/*
 * Sets the road texture's repeat and offset along the course from world measurements, once at
 * Start. Both use the same factor, which is what ties the pattern to world distance instead of to
 * each piece.
 */
#include "game/course/ObstacleSegment.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace kitrace {

void ObstacleSegment::Start() { TileRoadTextures(); }

void ObstacleSegment::TileRoadTextures() {
    const float pieceZ = transform()->position().z;
    for (const engine::Ref<engine::MeshRenderer>& road : roadMeshes) {
        if (!road) continue;
        // The piece's own copy: every piece has its own length and place along the course.
        const std::shared_ptr<engine::Material> material = road->GetMaterial();
        const engine::Vector2 scale = material->mainTextureScale();
        const engine::Vector2 offset = material->mainTextureOffset();
        const float worldDepth = road->transform()->lossyScale().z;
        material->SetTextureScale("_MainTex", engine::Vector2(scale.x, worldDepth * roadScaleFactor));
        // Only the second component changes; x keeps the material's own value. A mesh with world z
        // scale 50 on a piece at z 100 gets repeat 1.8 and offset -3.6.
        material->SetTextureOffset("_MainTex", engine::Vector2(offset.x, pieceZ * -roadScaleFactor));
    }
}

}  // namespace kitrace

using kitrace::ObstacleSegment;
ENGINE_COMPONENT(ObstacleSegment, engine::Component) {
    b.Field("zDepth", &ObstacleSegment::zDepth).Range(1, 1000).Field("roadMeshes", &ObstacleSegment::roadMeshes);
}
