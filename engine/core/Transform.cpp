/*
 * Keeps each transform's pose in its parent's space and builds the world matrix only when it is
 * read. Pose changes go through MarkDirty, which raises the version, tells the watcher and flags
 * the subtree; localToWorldMatrix clears the flag on a read, ancestors first. The world-space
 * setters convert their argument with the parent's pose and then call the local setters. SetParent
 * and SetSiblingIndex edit the parent's child list, which Find and the dirty marking walk.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

void Transform::MarkDirty() {
    ++version_;
    // A child already dirty told its watcher when it became so, and stays on that list until it
    // is read again (which makes it clean).
    if (watcher_) watcher_->PoseChanged(*this);
    if (dirty_) {
        // Children are already dirty when this one is, except those attached since: mark them too.
        for (Transform* c : children_)
            if (!c->dirty_) c->MarkDirty();
        return;
    }
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

std::uint64_t Transform::poseVersion() const {
    std::uint64_t v = version_;
    // Versions only grow, so under the same ancestors any change here or above gives a new sum,
    // even where MarkDirty stopped early.
    for (const Transform* p = parent_; p; p = p->parent_) v += p->version_;
    return v;
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(Matrix4(1.0f), localScale_);
        // The recursion cleans the ancestors first, so a read never leaves a clean transform under
        // a dirty parent.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

// Needs non-zero scales along the whole chain, as a matrix flattened on one axis has no inverse.
Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::SetLocalPosition(const Vector3& p) { localPosition_ = p; MarkDirty(); }
void Transform::SetLocalRotation(const Quaternion& q) { localRotation_ = glm::normalize(q); MarkDirty(); }
void Transform::SetLocalScale(const Vector3& s) { localScale_ = s; MarkDirty(); }
void Transform::SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(math::Euler(d)); }
Vector3 Transform::localEulerAngles() const { return math::EulerAngles(localRotation_); }

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return Vector3(localToWorldMatrix()[3]);
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

Vector3 Transform::eulerAngles() const { return math::EulerAngles(rotation()); }

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    if (!parent_) SetLocalPosition(p);
    else SetLocalPosition(Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)));
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse on the left leaves the local
    // part.
    if (!parent_) SetLocalRotation(q);
    else SetLocalRotation(glm::inverse(parent_->rotation()) * q);
}

void Transform::SetEulerAngles(const Vector3& d) { SetRotation(math::Euler(d)); }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.0f)); }

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    // A local delta is turned but not scaled: (0, 0, 2) moves two world units along forward
    // whatever the scale.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    const Quaternion r = math::Euler(eulerDegrees);
    // On the left the turn is about the world axes, on the right about the transform's own.
    if (worldSpace) SetRotation(r * rotation());
    else SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    const Vector3 d = target - position();
    // Closer than a millionth of a unit there is no usable direction, so the rotation stays.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose must be read before the links change, since it is computed through the old
    // parent.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    const bool wasActive = sceneObject()->activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
        // World scale 2 under a parent of scale 4 becomes local 0.5; an axis where the parent's
        // scale is 0 can't be divided and takes the world value.
        localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
        // The scale was written directly, so the flag is set by hand; MarkDirty inside SetRotation
        // then marks children that are still clean.
        dirty_ = true;
        SetRotation(wr);
        SetPosition(wp);
    } else {
        MarkDirty();
    }
    SceneObject* o = sceneObject();
    // An active object moved under an inactive parent still has its flag set, so the two sides
    // differ and the change is passed on.
    if (o->activeInHierarchy_ != (o->activeSelf_ && (!parent_ || parent_->sceneObject()->activeInHierarchy())))
        o->PropagateActivation(!wasActive);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    std::erase(c, this);
    // The transform is already out of the list, so the index counts the others: A in A, B, C moved
    // to 1 gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Takes the first live child of each name and doesn't go back to try a namesake; an empty path
// returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (!c->IsDestroyed() && c->sceneObject()->name == part) { next = c; break; }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace engine
