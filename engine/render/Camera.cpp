/*
 * Turns a camera's fields and transform into view and projection matrices, and converts points
 * between world, viewport and screen. Each conversion recomputes its matrices or pixel rect from
 * the current fields, so nothing here is cached and a changed field counts at the next call.
 * Screen conversions go through viewport space, where the target's size and `rect` come in.
 * Cameras enter a shared instance list on construction, which is how the main camera and the draw
 * order are found.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/CameraTargets.h"
#include "engine/render/InstanceList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"

ENGINE_ENUM(engine::CameraClearFlags, {{engine::CameraClearFlags::Skybox, "Skybox"},
                                       {engine::CameraClearFlags::SolidColor, "SolidColor"},
                                       {engine::CameraClearFlags::Depth, "Depth"},
                                       {engine::CameraClearFlags::Nothing, "Nothing"}});
ENGINE_ENUM(engine::DepthTextureMode, {{engine::DepthTextureMode::None, "None"},
                                       {engine::DepthTextureMode::Depth, "Depth"}});

namespace engine {

ENGINE_COMPONENT(Camera, Component) {
    b.Field("fieldOfView", &Camera::fieldOfView).Range(1, 179);
    b.Field("nearClipPlane", &Camera::nearClipPlane).Range(0.001, 1000);
    b.Field("farClipPlane", &Camera::farClipPlane).Range(0.01, 1000000);
    b.Field("rect", &Camera::rect);
    b.Field("depth", &Camera::depth);
    b.Field("clearFlags", &Camera::clearFlags);
    b.Field("backgroundColor", &Camera::backgroundColor);
    b.Field("cullingMask", &Camera::cullingMask);
    b.Field("orthographic", &Camera::orthographic);
    b.Field("orthographicSize", &Camera::orthographicSize).Range(0.001, 100000);
    b.Field("depthTextureMode", &Camera::depthTextureMode);
}

// Disabled cameras stay in the list too, so whoever walks it has to test isActiveAndEnabled()
// first.
Camera::Camera() : targets_(std::make_unique<CameraTargets>()) { InstanceList<Camera>::Add(this); }
Camera::~Camera() { InstanceList<Camera>::Remove(this); }

CameraTargets& Camera::targets() { return *targets_; }
unsigned Camera::depthTexture() const { return targets_->depthTexture.get(); }

// A tagged camera wins even when an untagged one comes earlier in the list; the first enabled one
// is only remembered as the fallback.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : InstanceList<Camera>::Items()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : InstanceList<Camera>::Items())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // The stable sort keeps list order among cameras of equal depth, so overlapping views don't
    // swap places between frames.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Vector2 Camera::targetSize() const {
    if (targetTexture) return {static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())};
    return Input::screenSize();
}

// Scales `rect` by the target's size: {0.5, 0, 0.5, 1} on 1920x1080 gives {960, 0, 960, 1080}.
Rect Camera::pixelRect() const {
    const Vector2 s = targetSize();
    return {rect.x * s.x, rect.y * s.y, rect.width * s.x, rect.height * s.y};
}

float Camera::aspect() const {
    const Rect p = pixelRect();
    // A viewport without height counts as square, which avoids a division by zero.
    return p.height > 0 ? p.width / p.height : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Built from position and rotation only. A scale on the object or its parents would otherwise
    // change view.z, which callers read as a distance in world units.
    const Matrix4 pose = glm::translate(Matrix4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(pose);
}

Matrix4 Camera::projectionMatrix() const {
    Matrix4 p;
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        p = glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    } else {
        p = glm::perspective(fieldOfView * math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
    }
    // Our camera frame looks along +z (left-handed); GL's looks along -z.
    return p * glm::scale(Matrix4(1.0f), Vector3(1, 1, -1));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 view = Vector3(worldToCameraMatrix() * Vector4(world, 1.0f));
    const Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    // In perspective clip.w equals view.z, so a point level with the camera would divide by zero.
    // Behind the camera w is negative and x and y come out mirrored; check that the returned z is
    // positive before using them.
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect p = pixelRect();
    // An empty viewport answers 0 instead of dividing by zero.
    return {p.width > 0 ? (s.x - p.x) / p.width : 0.0f, p.height > 0 ? (s.y - p.y) / p.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// Undoes WorldToViewportPoint by sizing the view at depth v.z. At 60 degrees and z = 10, halfH is
// tan(30°) * 10 = 5.77, so v.y = 1 lies 5.77 above the axis. An orthographic view has the same
// size at every depth.
Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    float halfH = orthographicSize;
    if (!orthographic) halfH = std::tan(0.5f * fieldOfView * math::kDeg2Rad) * v.z;
    const float halfW = halfH * aspect();
    const Vector3 view((v.x * 2.0f - 1.0f) * halfW, (v.y * 2.0f - 1.0f) * halfH, v.z);
    return Vector3(glm::inverse(worldToCameraMatrix()) * Vector4(view, 1.0f));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    // The ray starts on the near plane, not at the eye. In perspective its direction comes from a
    // second point one unit deeper at the same viewport position; orthographic rays all run
    // parallel to forward.
    const Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return {nearPoint, transform()->forward()};
    const Vector3 farPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

bool Camera::Render() {
    RenderSystem* rs = RenderSystem::Active();
    if (!rs || !rs->renderer()) return false;
    rs->renderer()->RenderCamera(*this);
    return true;
}

}  // namespace engine
