#pragma once
#include "engine/core/MathUtil.h"
#include "engine/render/GlObject.h"

namespace engine {

class Camera;
class Light;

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

private:
    GlFramebuffer fbo_;
    GlTexture depth_;
    int resolution_ = 0;
};

}  // namespace engine
