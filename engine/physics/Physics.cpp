/*
 * Static front for the current engine's physics world: calls look up PhysicsWorld::Current()
 * afresh and forward to it, so no state is kept here. Queries pack their mask, trigger rule and
 * querier into one QueryFilter, which the world applies.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::vector<RaycastHit> Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                            const Quaternion& orientation, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers, const Collider* querier, QuerySync sync) {
    // The filter is filled by position, so this order has to match QueryFilter's members.
    return PhysicsWorld::Current().BoxCastAll(center, halfExtents, direction, orientation, maxDistance,
                                              QueryFilter{layerMask, triggers, querier, sync});
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers, const Collider* querier, QuerySync sync) {
    return PhysicsWorld::Current().OverlapBox(center, halfExtents, orientation, QueryFilter{layerMask, triggers, querier, sync});
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers, const Collider* querier) {
    // No sync mode is passed, so QueryFilter's own default for it applies.
    return PhysicsWorld::Current().Raycast(origin, direction, hit, maxDistance, QueryFilter{layerMask, triggers, querier});
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    // Null must stop here: Collider::OnDestroy passes a null second collider to SetIgnoreCollision
    // to drop the pairs a collider still holds, so it has a meaning of its own there.
    if (!a || !b) {
        Log::Warning("Physics.IgnoreCollision: a collider is none; nothing changed");
        return;
    }
    PhysicsWorld::Current().SetIgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    return PhysicsWorld::Current().IsIgnored(a, b);
}

void Physics::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

}  // namespace engine
