/*
 * Fits an orthographic light view around the part of the camera's frustum that receives shadows,
 * picks a map size, and owns the depth texture and framebuffer the shadow pass draws into. Fit
 * reads the size stored by the last BindForDrawing, which rebuilds the GL objects only when that
 * size changes.
 */
#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace engine {

Matrix4 ShadowMap::Fit(const Camera& camera, const Light& light) {
    const float nearD = camera.nearClipPlane;
    // The slice stays at least one unit deep, even when shadowDistance is zero or nearer than the
    // near plane.
    const float farD = std::max(nearD + 1.0f, std::min(camera.farClipPlane, light.shadowDistance));
    // A sphere around the frustum slice keeps the map's size fixed as the camera turns.
    Vector3 corners[8];
    int k = 0;
    for (float d : {nearD, farD})
        for (float y : {0.0f, 1.0f})
            for (float x : {0.0f, 1.0f}) corners[k++] = camera.ViewportToWorldPoint({x, y, d});
    Vector3 centre(0);
    for (const Vector3& c : corners) centre += c / 8.0f;
    float radius = 0;
    for (const Vector3& c : corners) radius = std::max(radius, glm::length(c - centre));
    // Rounding up to a whole unit absorbs tiny float differences between frames, which would
    // otherwise change the texel size.
    radius = std::ceil(radius);

    const Vector3 dir = light.direction();
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // light uses Z instead.
    const Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const float back = radius + 150.0f;  // casters behind the slice (tall pillars, planes above)
    // Looking from the origin makes this a pure rotation, so the snapping grid depends on the
    // light's direction and not on where the camera is.
    Matrix4 view = glm::lookAt(Vector3(0), dir, up);
    // Snap the centre to whole texels in light space.
    const float texel = 2.0f * radius / static_cast<float>(std::max(resolution_, 512));
    Vector3 lc = Vector3(view * Vector4(centre, 1.0f));
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    const Vector3 snapped = Vector3(glm::inverse(view) * Vector4(lc, 1.0f));
    view = glm::lookAt(snapped - dir * back, snapped, up);
    // With radius 40 the eye sits 190 units behind the centre: the sphere fills depths 150 to 230,
    // and the 150 before it hold casters.
    const Matrix4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, back + radius);
    return proj * view;
}

int ShadowMap::ResolutionFor(int wanted, int viewportPixels, bool software) {
    int size = 256;
    const int target = std::max(viewportPixels, 1) * (software ? 1 : 2);
    while (size < target && size < 4096) size *= 2;
    return std::clamp(std::min(size, wanted), 256, 4096);
}

void ShadowMap::BindForDrawing(int resolution) {
    resolution = std::clamp(resolution, 256, 4096);
    if (!fbo_ || resolution != resolution_) {
        resolution_ = resolution;
        depth_ = GlTexture(gl::NewTexture());
        glBindTexture(GL_TEXTURE_2D, depth_.get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        gl::SetLinearClamped();
        // Compare mode makes a shadow sampler return the result of the depth test instead of the
        // stored depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        fbo_ = GlFramebuffer(gl::NewFramebuffer());
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.get(), 0);
        // There is no colour attachment, so colour drawing and reading are turned off; some GL
        // versions otherwise call the framebuffer incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
    // Framebuffer and viewport stay set on return, so the caller must set its own before drawing
    // elsewhere.
    glViewport(0, 0, resolution_, resolution_);
}

}  // namespace engine
