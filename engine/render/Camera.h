#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Ray.h"
#include "engine/render/Rect.h"

namespace engine {

class RenderTexture;
struct CameraTargets;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
enum class DepthTextureMode { None, Depth };

/// A view of the scene: looks along its transform's +z with +y up. Enabled cameras draw every
/// drawn frame in order of `depth` (lowest first) into their viewport `rect` of the screen or of
/// `targetTexture`.
///
/// Coordinates: viewport points span 0..1 across the camera's rect (x right, y up); screen
/// points are pixels of the screen (or target texture) with the origin at the bottom left; the z of
/// either is the distance in front of the camera along its forward axis.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;
    bool WantsFrameHooks() const override { return false; }

    float fieldOfView = 60.0f;      ///< vertical, degrees
    float nearClipPlane = 0.3f;     ///< world units
    float farClipPlane = 1000.0f;   ///< world units
    Rect rect;                      ///< viewport in 0..1 of the target
    float depth = 0.0f;             ///< draw order: lower first
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    int cullingMask = -1;           ///< layers drawn (bit per layer)
    bool orthographic = false;
    float orthographicSize = 5.0f;  ///< half the view's height, world units
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    /// Draw into this texture instead of the screen; shared with its owner, freed with the last holder.
    std::shared_ptr<RenderTexture> targetTexture;

    /// The enabled camera tagged "MainCamera" (else the first enabled camera); null when none.
    static Camera* main();
    /// Enabled cameras on active objects, by depth (then creation order).
    static std::vector<Camera*> allCameras();

    Vector2 targetSize() const;  ///< pixels of the screen or target texture
    Rect pixelRect() const;
    float aspect() const;
    /// World to the camera's own frame (+z forward, y up), without scale.
    Matrix4 worldToCameraMatrix() const;
    /// The camera's frame to GL clip space (the z flip to GL's right-handed view is in here).
    Matrix4 projectionMatrix() const;
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// From the near plane through the point; unit direction.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    /// Draws this camera now into its target (e.g. for an icon capture); false without a GL
    /// renderer (headless runs).
    bool Render();
    /// The depth of the last draw as a texture (depthTextureMode Depth); 0 before that.
    unsigned depthTexture() const;
    /// GL state the renderer keeps per camera (depth texture).
    CameraTargets& targets();

private:
    std::unique_ptr<CameraTargets> targets_;
};

}  // namespace engine
