#pragma once
#include <memory>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlObject.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Rect.h"
#include "engine/render/SceneTarget.h"
#include "engine/render/ShadowMap.h"

namespace engine {

class Camera;
class Light;
class Material;
class ShaderProgram;
class ParticleRenderer;
class LabelRenderer;
class BlobShadowRenderer;

/// The forward renderer: for each camera a shadow pass from the sun, the opaque meshes batched
/// by material, the sky, transparent meshes back to front, particles, then world labels.
/// Cameras that draw to the window may go through a smaller scene target (see SceneTarget);
/// their labels are then drawn after it is stretched over the window, at full size.
/// Needs a current GL 3.3 context for its whole life.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws every enabled camera by depth into a framebuffer of the given size (pixels), leaving
    /// the default framebuffer bound with the full viewport for overlays.
    void RenderFrame(int framebufferWidth, int framebufferHeight);
    /// Draws one camera into its target now.
    void RenderCamera(Camera& camera);
    const RenderStats& stats() const { return stats_; }

private:
    struct FrameUniforms;
    void ShadowPass(Camera& camera, const Light& light, Matrix4& lightViewProj);
    void DrawBatches(const DrawList& list, const std::vector<DrawBatch>& batches, const FrameUniforms& f, bool depthOnly);
    void ApplyMaterial(const Material& m, bool receiveShadows, const FrameUniforms& f);
    void UploadInstances(const DrawList& list);
    void BindInstances(std::size_t firstInstance);
    void DrawSky(const Camera& camera, const FrameUniforms& f);
    void CopyDepth(Camera& camera);
    void BindTarget(Camera& camera);
    /// The camera's viewport in the pixels of the target it draws into now.
    Rect TargetRect(const Camera& camera) const;
    void DrawLabels(Camera& camera);

    /// The lit program with or without the sun's map lookups, made when first needed.
    ShaderProgram& SceneProgram(bool shadowMap);

    std::unique_ptr<ShaderProgram> sceneWithMap_, sceneWithoutMap_, depth_, sky_;
    ShaderProgram* scene_ = nullptr;  ///< the variant of the batches being drawn
    std::unique_ptr<ParticleRenderer> particles_;
    std::unique_ptr<LabelRenderer> labels_;
    std::unique_ptr<BlobShadowRenderer> blobs_;
    ShadowMap shadowMap_;
    DrawList cameraList_, shadowList_;
    GlBuffer instanceBuffer_;
    std::size_t instanceCapacity_ = 0;
    GlVertexArray emptyVao_;
    RenderStats stats_;
    int defaultWidth_ = 0, defaultHeight_ = 0;
    SceneTarget sceneTarget_;
    bool toSceneTarget_ = false;       ///< window cameras draw into sceneTarget_ this frame
    glm::vec2 sceneTargetScale_{1, 1}; ///< its size over the window's, per axis
    std::vector<Camera*> labelCameras_; ///< window cameras whose labels wait for the stretch
};

}  // namespace engine
