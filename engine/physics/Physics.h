#pragma once
#include <limits>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

/// Queries and settings of the current Engine's physics world (see PhysicsWorld). Every query
/// syncs colliders from their transforms first, so it sees moves made earlier in the frame.
/// Layer masks have bit n set for layer n (LayerMask::GetMask). Triggers are reported unless
/// `triggers` says Ignore. A `querier` collider is left out of its own query, and so is every
/// collider it ignores through IgnoreCollision. `sync` Poses skips the comparison of every
/// collider's own fields (see QuerySync).
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The world's gravity (units per second squared): the project setting.
    static Vector3 gravity() { return ProjectSettings::Get().gravity; }
    static void SetGravity(const Vector3& g) { ProjectSettings::Get().gravity = g; }

    /// Every collider the box meets moving from `center` along `direction` over `maxDistance`:
    /// one hit per collider with distance, point and normal. Colliders the box overlaps where it
    /// starts are hits at distance 0 (normal against the direction). A sweep of length zero or
    /// less finds nothing. Hits are in collider id order: sort them by distance as needed.
    static std::vector<RaycastHit> BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                              const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                                              float maxDistance = kInfinity, int layerMask = LayerMask::kEverything,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide,
                                              const Collider* querier = nullptr, QuerySync sync = QuerySync::Fields);
    /// Every collider touching or inside the box, in collider id order.
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                                             int layerMask = LayerMask::kEverything,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide,
                                             const Collider* querier = nullptr, QuerySync sync = QuerySync::Fields);
    /// The closest collider along the ray, if any within maxDistance.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit = nullptr,
                        float maxDistance = kInfinity, int layerMask = LayerMask::kEverything,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide,
                        const Collider* querier = nullptr);

    /// Makes two colliders pass through each other and never report contact (or undoes it). The
    /// pair lasts while both exist, across disabling and deactivation. Controller moves and
    /// queries with a querier honour it too.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);
    /// Syncs every collider from its transform now (queries and steps do it themselves).
    static void SyncTransforms();
};

}  // namespace engine
