#include "engine/physics/ColliderBody.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kMinDimension = 1e-3f;  // Bullet needs a little volume
constexpr float kBoxMargin = 0.04f;     // Bullet's default, shrunk for small boxes below
}  // namespace

btBoxShape MakeBulletBox(const Vector3& halfExtents) {
    const Vector3 h = glm::max(halfExtents, Vector3(kMinDimension));
    btBoxShape box(bt::ToBt(h));
    // The margin sits inside the half extents: keep it below a fifth of the thinnest side.
    box.setMargin(std::min(kBoxMargin, 0.2f * std::min({h.x, h.y, h.z})));
    return box;
}

std::unique_ptr<btConvexShape> MakeBulletShape(const ColliderShape& d) {
    switch (d.kind) {
        case ColliderShape::Kind::Box: return std::make_unique<btBoxShape>(MakeBulletBox(d.halfExtents));
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(d.radius, kMinDimension));
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(d.radius, kMinDimension);
            const float cylinder = std::max(0.0f, d.height - 2.0f * r);  // Bullet's height leaves out the caps
            if (d.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (d.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

}  // namespace engine
