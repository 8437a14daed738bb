#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/QuadBatch.h"

namespace engine {

class BlobShadow;
class Camera;
class ShaderProgram;

/// Draws the blob shadows a camera sees: each one a soft dark disc laid on the first surface
/// below its object (found by a ray), fading as the object rises. All blobs go in one draw.
class BlobShadowRenderer {
public:
    BlobShadowRenderer();
    ~BlobShadowRenderer();

    /// One blob as it will be drawn.
    struct Disc {
        Vector3 centre{0};  ///< on the ground, lifted a hair off it
        Vector3 normal{0, 1, 0};
        float radius = 0;
        float alpha = 0;
    };
    /// Where the blob lands, or false when nothing is drawn for it (inactive, inside another
    /// blob, nothing below within its fade height, no size).
    static bool Place(const BlobShadow& blob, Disc& disc);

    /// Returns the number of blobs drawn. `darkness` scales every blob (the light's shadow strength);
    /// blobs beyond `maxDistance` from the camera are left out.
    int Draw(const Camera& camera, float darkness, float maxDistance, const Vector4& fog, const Vector3& fogColor);

private:
    std::unique_ptr<ShaderProgram> program_;
    QuadBatch quads_;
};

}  // namespace engine
