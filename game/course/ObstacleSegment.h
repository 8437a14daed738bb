#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace kitrace {

/// Root of a road piece: its origin is the start edge, it runs zDepth along +z and is 20 wide.
/// The level builder lays pieces end to end by their depth. At the scene start the road
/// surfaces' texture is tiled by world length and position, so the marks keep one density on
/// pieces of any length and run on without a seam from one piece into the next.
class ObstacleSegment : public engine::Component {
public:
    static constexpr float roadScaleFactor = 0.036f;  ///< texture repeats per world unit along the course

    float zDepth = 10.0f;                                   ///< length along the course, units
    std::vector<engine::Ref<engine::MeshRenderer>> roadMeshes;  ///< the surfaces whose texture is tiled

    bool WantsFrameHooks() const override { return false; }
    /// Placed by then: the builder moves a piece right after copying it.
    void Start() override;
    /// Sets each road mesh's "_MainTex" tiling from its world z scale and this piece's world z.
    void TileRoadTextures();
};

}  // namespace kitrace
