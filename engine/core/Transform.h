#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

class Transform;

/// A cache told whenever a transform's world pose may have changed (its own change or an
/// ancestor's), so it can keep a dirty list instead of checking every transform it holds.
class PoseWatcher {
public:
    virtual void PoseChanged(const Transform& t) = 0;

protected:
    ~PoseWatcher() = default;
};

/// Position, rotation and scale of a scene object relative to its parent; the world pose is
/// derived and cached. Scale may be negative (mirrored pieces).
class Transform : public Component {
public:
    bool WantsFrameHooks() const override { return false; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const;
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const;
    /// World scale as the product of the local scales (exact without rotated, non-uniform parents).
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const;  ///< +z of this transform in world space
    Vector3 right() const;    ///< +x
    Vector3 up() const;       ///< +y

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;         ///< rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;  ///< rotation only
    Vector3 TransformVector(const Vector3& v) const;            ///< rotation and scale

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& target, const Vector3& up = Vector3(0, 1, 0));

    Transform* parent() const { return parent_; }
    /// Reparents; with worldPositionStays the world pose is kept, else the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    /// Finds a descendant by a '/'-separated path of child names ("Wheels/FrontLeft").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;  ///< true for itself too

    /// Bumped on every change of this or an ancestor's pose, for caches (physics, drawing).
    std::uint64_t poseVersion() const;
    /// The one watcher of this transform's pose (the physics world, for transforms with colliders).
    void SetPoseWatcher(PoseWatcher* w) { watcher_ = w; }
    PoseWatcher* poseWatcher() const { return watcher_; }

private:
    friend class SceneObject;
    friend class Engine;
    friend class TemplateBuilder;
    void MarkDirty();

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4 world_{1.0f};
    mutable bool dirty_ = true;
    std::uint64_t version_ = 0;
    PoseWatcher* watcher_ = nullptr;
};

}  // namespace engine
