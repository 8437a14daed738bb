#pragma once
#include "engine/core/MathUtil.h"
#include "engine/render/GlObject.h"

namespace engine {

class Camera;
class Light;

/// How the sun's shadows are drawn: a depth map every receiver looks up, or a soft disc under
/// each object that carries a BlobShadow (everything else goes unshadowed).
enum class ShadowTechnique { Auto, Map, Blob };

/// The sun's depth map for one camera: an orthographic view along the light that covers the
/// camera's view out to the light's shadow distance, snapped to whole texels so shadows do not
/// shimmer while the camera moves.
class ShadowMap {
public:
    /// Fits the light's view to the camera; returns the light's GL clip-space matrix.
    Matrix4 Fit(const Camera& camera, const Light& light);
    /// Binds the map's framebuffer at its size (making or resizing the texture as needed).
    void BindForDrawing(int resolution);
    GLuint texture() const { return depth_.get(); }
    int resolution() const { return resolution_; }

    /// The map's size for a light that asks for `wanted` texels, drawn into a viewport whose
    /// longer side is `viewportPixels`: about two map texels per pixel on a GPU, one on a
    /// software rasteriser (where every texel is CPU work and memory), never more than asked.
    static int ResolutionFor(int wanted, int viewportPixels, bool software);
    /// Filter taps per shadowed fragment: 3 x 3 on a GPU, one (the hardware's 2 x 2 compare) in software.
    static int FilterTapsFor(bool software) { return software ? 1 : 9; }
    /// Blobs on a software rasteriser, where the map's pass and its lookups were half of every
    /// frame; the map on a GPU. A technique other than Auto is kept as asked.
    static ShadowTechnique TechniqueFor(ShadowTechnique asked, bool software) {
        if (asked != ShadowTechnique::Auto) return asked;
        return software ? ShadowTechnique::Blob : ShadowTechnique::Map;
    }

private:
    GlFramebuffer fbo_;
    GlTexture depth_;
    int resolution_ = 0;
};

}  // namespace engine
