// PhysicsWorld's queries: shape casts, overlaps, rays and the controller's sweeps.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxSeparation.h"
#include "engine/physics/CapsuleSweep.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Answers geometric questions against the colliders in the Bullet world, in two groups. General
// queries sync first, filter colliders through AcceptsQueryHit and sort lists of hits by instance
// id, so results don't follow Bullet's order. Controller tests do not sync here:
// BeginControllerMove gathers the blocking colliders around a whole move, and ControllerCandidates
// then serves each sweep or penetration test from that list, or from the broadphase when the list
// doesn't cover it. They try analytic capsule tests first and fall back on Bullet when those are
// unsure. Scratch members such as candidates_ and overlapFound_ are refilled by each use, so these
// methods must not run concurrently on one world.
constexpr float kOverlapTolerance = 1e-4f;  // shapes this close count as overlapping (units)
// A finite limit is needed because the end point is computed as start + dir * distance: with an
// infinite distance, a zero component of dir would turn into NaN.
constexpr float kLongestCast = 1e5f;        // an "infinite" cast stops here (units)
constexpr float kPenetrationSlop = 1e-3f;   // overlaps shallower than this are left alone (units)
// Applied on both sides of the decision, so a rounding error in the axis test can't settle a pair
// that barely touches or barely misses.
constexpr float kSatSlack = 1e-3f;          // box pairs this near the edge of touching go to Bullet (units)

// The user index is checked before the cast because the user pointer is untyped: only objects
// carrying the tag are known to point at a Collider. Null and untagged objects, such as a query's
// own probe, give null, so callers check the result.
Collider* ColliderOf(const btCollisionObject* o) {
    return o && o->getUserIndex() == kColliderObjectTag ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

// Collects the contact points Bullet reports between one object, me_, and the colliders accepted.
// A collider may appear several times, once per contact point, and some points may have a positive
// distance, so callers reduce the list themselves.
template <class Accept>
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* me, Accept accept) : me_(me), accept_(std::move(accept)) {}
    // Replaces Bullet's default group and mask test, so accept_ alone decides here. Bullet asks
    // this in contactTest but not in contactPairTest, whose callers must filter beforehand.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider* c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return c && accept_(*c);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // The pair can arrive in either order, so the side me_ is on decides which object is the
        // other, whether the normal is flipped and which of the two contact positions lies on the
        // other's surface.
        const bool meFirst = w0->getCollisionObject() == me_;
        Collider* other = ColliderOf(meFirst ? w1->getCollisionObject() : w0->getCollisionObject());
        if (!other) return 0;
        // The normal points from the second object to the first: make it point towards us.
        const btVector3 towardsMe = meFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        const btVector3 onOther = meFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
        hits.push_back({other, cp.getDistance(), bt::FromBt(towardsMe), bt::FromBt(onOther)});
        return 0;
    }
    struct Hit {
        Collider* collider;
        float distance;
        Vector3 normal;
        Vector3 point;
    };
    std::vector<Hit> hits;
    const btCollisionObject* me_;
    Accept accept_;
};

// Collects the hits of a convex sweep, unsorted. Fractions run from 0 at the start of the sweep to
// 1 at its end, and callers scale them by the sweep's length.
template <class Accept>
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    explicit SweepCallback(Accept accept) : accept_(std::move(accept)) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider* c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return c && accept_(*c);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = r.m_hitNormalLocal;
        // Only the basis is applied, since a normal is a direction and must not pick up the
        // object's translation.
        if (!normalInWorldSpace) n = r.m_hitCollisionObject->getWorldTransform().getBasis() * n;
        hits.push_back({ColliderOf(r.m_hitCollisionObject), r.m_hitFraction, bt::FromBt(n), bt::FromBt(r.m_hitPointLocal)});
        // Bullet drops hits beyond m_closestHitFraction. Leaving it at its initial 1 keeps farther
        // colliders coming after a near one was found; lowering it would lose them.
        if (closestOnly) m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
        return m_closestHitFraction;
    }
    struct Hit {
        Collider* collider;
        float fraction;
        Vector3 normal;
        Vector3 point;
    };
    std::vector<Hit> hits;
    bool closestOnly = false;
    Accept accept_;
};

// Keeps just the nearest hit of a ray: each accepted hit lowers m_closestHitFraction, which lets
// Bullet skip whatever lies farther along.
template <class Accept>
struct RayCallback : btCollisionWorld::RayResultCallback {
    explicit RayCallback(Accept accept) : accept_(std::move(accept)) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider* c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return c && accept_(*c);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Equal fractions keep the hit found first, and a hit at exactly the ray's end, fraction
        // 1, is not taken because the limit starts at 1.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        // hasHit() tests this pointer, so a hit recorded without setting it would be reported as a
        // miss.
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }
    // Meaningful only once hasHit() is true; nothing sets it before the first hit.
    btVector3 normal;
    Accept accept_;
};

// Bounds that meet or touch, as the broadphase tests them.
bool BoundsMeet(const Vector3& aLo, const Vector3& aHi, const Vector3& bLo, const Vector3& bHi) {
    // Looks for an axis with a strict gap and negates the result, so shared faces count: bounds
    // ending at x = 2 meet bounds starting at x = 2.
    return !(bHi.x < aLo.x || aHi.x < bLo.x || bHi.y < aLo.y || aHi.y < bLo.y || bHi.z < aLo.z || aHi.z < bLo.z);
}

// The comparisons include the edges, so a test exactly as large as the gathered region still fits
// it.
bool WithinBounds(const Vector3& lo, const Vector3& hi, const Vector3& outerLo, const Vector3& outerHi) {
    return outerLo.x <= lo.x && outerLo.y <= lo.y && outerLo.z <= lo.z && hi.x <= outerHi.x && hi.y <= outerHi.y &&
           hi.z <= outerHi.z;
}

// Where an object sorts among hits: by instance id, so results do not depend on Bullet's order.
bool ById(const RaycastHit& a, const RaycastHit& b) { return a.collider->GetInstanceID() < b.collider->GetInstanceID(); }

}  // namespace

// Has to run before a query reads poses or bounds from the Bullet world. QuerySync::Fields selects
// SyncTransforms; every other value gets SyncPoses.
void PhysicsWorld::SyncForQuery(const QueryFilter& filter) {
    if (filter.sync == QuerySync::Fields) SyncTransforms();
    else SyncPoses();
}

// The one filter shared by overlaps, casts and rays. It reads the object's current layer, not the
// layer list the collider was filed under.
bool PhysicsWorld::AcceptsQueryHit(const Collider& c, const QueryFilter& filter) const {
    if (!c.participating()) return false;
    const int layer = c.sceneObject()->layer;
    // The range test must come first, because shifting by a negative count or by more than 31 is
    // undefined. With layerMask 5 (bits 0 and 2) a collider on layer 2 passes and one on layer 1
    // doesn't; a mask of -1 takes all 32 layers.
    if (layer < 0 || layer > 31 || (filter.layerMask & (1 << layer)) == 0) return false;
    if (filter.triggers == QueryTriggerInteraction::Ignore && c.IsTriggerShape()) return false;
    // A querier neither finds itself nor the colliders it is set to ignore. Without a querier,
    // ignored pairs play no part.
    if (filter.querier && (&c == filter.querier || IsIgnored(filter.querier, &c))) return false;
    return true;
}

// Finds the accepted colliders overlapping a shape at a pose, sorted by instance id. It does not
// sync, so the caller must have done so. When points is given, one contact point per returned
// collider is appended in the same order, and the box shortcuts are turned off because they
// produce no point.
std::vector<Collider*> PhysicsWorld::OverlapShape(const btCollisionShape& shape, const Vector3& center,
                                                  const Quaternion& orientation, const QueryFilter& filter,
                                                  std::vector<Vector3>* points) {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(bt::ToBt(center, orientation));
    // Box against box without contact points wanted: the separating axes settle most pairs at
    // once (cores clearly apart, or clearly overlapping); only the margins' band goes to Bullet.
    const auto* probeBox = !points && shape.getShapeType() == BOX_SHAPE_PROXYTYPE ? static_cast<const btBoxShape*>(&shape) : nullptr;
    // A member reused between calls to save allocations. Both the shortcuts in accept and the
    // later pass over Bullet's contacts add to it; the caller receives a separate vector, which
    // the next overlap doesn't disturb.
    std::vector<std::pair<Collider*, Vector3>>& found = overlapFound_;
    found.clear();
    // More than a filter: for a box pair it can settle the overlap itself. It then adds the
    // collider to found and returns false, which here means that Bullet need not look at the pair,
    // not that the collider was rejected.
    auto accept = [this, &filter, probeBox, &probe, &found](const Collider& c) {
        if (!AcceptsQueryHit(c, filter)) return false;
        const ColliderBody& b = *c.body_;
        if (!probeBox || !b.shape) return true;
        const btTransform& pose = b.object.getWorldTransform();
        // Its centre inside the probe's core: they overlap, whatever its shape (a racer's reach
        // around it holding a whole vehicle, say). Bullet would need its penetration solver.
        if (BoxCoreHolds(*probeBox, probe.getWorldTransform(), pose.getOrigin(), kSatSlack)) {
            // The zero point is a filler that never reaches a caller, since this path runs only
            // when points is null.
            found.emplace_back(const_cast<Collider*>(&c), Vector3(0));
            return false;
        }
        if (b.shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        const auto& box = static_cast<const btBoxShape&>(*b.shape);
        // The same shortcut the other way round: a small probe whose centre lies inside a large
        // box's core overlaps it.
        if (BoxCoreHolds(box, pose, probe.getWorldTransform().getOrigin(), kSatSlack)) {
            found.emplace_back(const_cast<Collider*>(&c), Vector3(0));
            return false;
        }
        const float margins = probeBox->getMargin() + box.getMargin();
        // The largest core gap that might still count as touching. With margins of 0.04 on both
        // boxes it is 0.04 + 0.04 + 0.0001 + 0.001 = 0.0811: a gap of 0.09 is rejected, one of
        // 0.05 goes to Bullet, and one of -0.01 is accepted at once.
        const float apart = margins + kOverlapTolerance + kSatSlack;
        const float gap = BoxCoreSeparation(*probeBox, probe.getWorldTransform(), box, pose, apart);
        if (gap > apart) return false;  // apart even with rounded margins
        if (gap < -kSatSlack) {  // the cores overlap: so do the shapes
            found.emplace_back(const_cast<Collider*>(&c), Vector3(0));
            return false;
        }
        return true;
    };
    // The callback holds its own copy of accept, but both copies capture found by reference, so
    // they fill the same list whichever branch runs below.
    OverlapCallback<decltype(accept)> cb(&probe, accept);
    // Null means the mask doesn't narrow things enough, and the tree is searched instead. Both
    // branches apply the same accept test, so the choice is about cost.
    if (const std::vector<Collider*>* few = FewOnLayers(filter.layerMask)) {
        // The same pair tests the broadphase would run, for the colliders whose bounds reach the
        // probe's (each collider's bounds are padded well beyond the overlap tolerance).
        btVector3 lo, hi;
        shape.getAabb(probe.getWorldTransform(), lo, hi);
        for (Collider* c : *few) {
            ColliderBody& b = *c->body_;
            const btBroadphaseProxy* proxy = b.inWorld ? b.object.getBroadphaseHandle() : nullptr;
            // The bounds test goes first as the cheapest. accept must be called here because
            // contactPairTest doesn't consult needsCollision; a false result also covers pairs
            // that accept has already added to found.
            if (!proxy || !TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax) || !accept(*c)) continue;
            CollisionWorld().contactPairTest(&probe, &b.object, cb);
        }
    } else {
        CollisionWorld().contactTest(&probe, cb);
    }
    for (auto& h : cb.hits) {
        // Bullet also reports points where the shapes are still slightly apart. A distance of
        // 0.0003 is dropped here, while -0.02, a real overlap, is kept.
        if (h.distance > kOverlapTolerance) continue;
        // Several contact points can name one collider; the first within tolerance supplies its
        // point and the rest are skipped, so no collider is returned twice.
        auto it = std::find_if(found.begin(), found.end(), [&](auto& f) { return f.first == h.collider; });
        if (it == found.end()) found.emplace_back(h.collider, h.point);
    }
    // Sorted while collider and point are still paired; sorting the output afterwards would break
    // the match between the two lists.
    std::sort(found.begin(), found.end(),
              [](auto& a, auto& b) { return a.first->GetInstanceID() < b.first->GetInstanceID(); });
    std::vector<Collider*> out;
    for (auto& [c, p] : found) {
        out.push_back(c);
        if (points) points->push_back(p);
    }
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& orientation, const QueryFilter& filter) {
    SyncForQuery(filter);
    // Takes magnitudes, so a negative half extent, as from a mirrored scale, gives the same box as
    // its positive value.
    const btBoxShape box = MakeBulletBox(glm::abs(halfExtents));
    return OverlapShape(box, center, orientation, filter, nullptr);
}

// Returns the hits ordered by instance id, not by distance, so the first element need not be the
// nearest. The direction may have any length above 1e-6; a shorter one, or a maxDistance that
// isn't positive, gives an empty result before any sync.
std::vector<RaycastHit> PhysicsWorld::BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                                 const Vector3& direction, const Quaternion& orientation,
                                                 float maxDistance, const QueryFilter& filter) {
    const float len = glm::length(direction);
    if (!(maxDistance > 0) || !(len > 1e-6f)) return {};  // also catches NaN
    SyncForQuery(filter);
    const Vector3 dir = direction / len;
    const float distance = std::min(maxDistance, kLongestCast);
    const btBoxShape box = MakeBulletBox(glm::abs(halfExtents));

    // Shapes the box overlaps where it starts count at distance 0; Bullet's sweep would skip
    // those it moves away from.
    std::vector<Vector3> startPoints;
    const std::vector<Collider*> starting = OverlapShape(box, center, orientation, filter, &startPoints);
    std::vector<RaycastHit> out;
    // No contact normal is sought for these: the normal is set straight against the motion.
    for (std::size_t i = 0; i < starting.size(); ++i) out.push_back({starting[i], startPoints[i], -dir, 0.0f});

    auto accept = [&](const Collider& c) {
        // Colliders overlapped at the start are already in out, so the sweep leaves them out
        // rather than listing them a second time with another distance.
        return AcceptsQueryHit(c, filter) && std::find(starting.begin(), starting.end(), &c) == starting.end();
    };
    SweepCallback<decltype(accept)> cb(accept);
    CollisionWorld().convexSweepTest(&box, bt::ToBt(center, orientation), bt::ToBt(center + dir * distance, orientation), cb);
    // Fractions refer to the clamped distance, not to maxDistance. With an infinite maxDistance, a
    // fraction of 0.25 means 25000 units.
    for (auto& h : cb.hits) out.push_back({h.collider, h.point, glm::normalize(h.normal), h.fraction * distance});
    std::sort(out.begin(), out.end(), ById);
    return out;
}

// Reports the nearest accepted collider. hit may be null when only a yes or no is wanted, and it
// is left untouched when the method returns false.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           const QueryFilter& filter) {
    const float len = glm::length(direction);
    if (!(maxDistance > 0) || !(len > 1e-6f)) return false;
    SyncForQuery(filter);
    const Vector3 dir = direction / len;
    const float distance = std::min(maxDistance, kLongestCast);
    const Vector3 to = origin + dir * distance;
    auto accept = [this, &filter](const Collider& c) { return AcceptsQueryHit(c, filter); };
    RayCallback<decltype(accept)> cb(accept);
    CollisionWorld().rayTest(bt::ToBt(origin), bt::ToBt(to), cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        hit->collider = ColliderOf(cb.m_collisionObject);
        hit->distance = cb.m_closestHitFraction * distance;
        // Rebuilt from the distance, so that point and distance agree along the ray.
        hit->point = origin + dir * hit->distance;
        hit->normal = glm::normalize(bt::FromBt(cb.normal));
    }
    return true;
}

// Decides what can stop or push a controller: not itself, colliders out of play, triggers, ignored
// pairs, colliders sharing its body key or those under its transform. Layers are not looked at
// here.
bool PhysicsWorld::BlocksController(const CharacterController& cc, const Collider& other) const {
    if (&other == &cc || !other.participating() || other.IsTriggerShape()) return false;
    // The null test matters: without it, two colliders that both have no body key would count as
    // one body and pass through each other.
    if (other.body_->bodyKey && other.body_->bodyKey == cc.body_->bodyKey) return false;
    if (other.transform()->IsChildOf(cc.transform())) return false;
    return !IsIgnored(&cc, &other);
}

namespace {

// The controller's capsule as the analytic tests take it; false when its shape is something else.
bool CapsuleOf(const btConvexShape& shape, const btVector3& centre, UprightCapsule& out) {
    if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    // Axis 1 is Y. A capsule lying along X or Z is refused, since the analytic form has no field
    // for an axis.
    if (capsule.getUpAxis() != 1) return false;
    out.centre = centre;
    // Bullet's half height leaves out the round caps: a capsule 2 units tall with radius 0.5 has a
    // half segment of 0.5.
    out.halfSegment = capsule.getHalfHeight();
    out.radius = capsule.getRadius();
    return true;
}

// The bounds of the controller's shape standing upright at a centre, as Bullet's getAabb gives
// them: for a capsule, unturned, that is the centre plus and minus these half extents exactly.
struct UprightBox {
    // Works out a capsule's half extents once, so At needs only an addition and a subtraction. A
    // radius of 0.3 with a half height of 0.6 along Y gives (0.3, 0.9, 0.3). It refers to the
    // shape without owning it, so it must not outlive it.
    explicit UprightBox(const btCollisionShape& s) : shape(s), capsule(s.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        if (!capsule) return;
        const auto& c = static_cast<const btCapsuleShape&>(s);
        half.setValue(c.getRadius(), c.getRadius(), c.getRadius());
        half[c.getUpAxis()] = c.getRadius() + c.getHalfHeight();
    }
    void At(const btVector3& centre, btVector3& lo, btVector3& hi) const {
        if (!capsule) return shape.getAabb(btTransform(btMatrix3x3::getIdentity(), centre), lo, hi);
        lo = centre - half;
        hi = centre + half;
    }
    const btCollisionShape& shape;
    bool capsule;
    btVector3 half{0, 0, 0};
};

}  // namespace

// Replaces out with the blocking colliders whose tree bounds meet [lo, hi], in no guaranteed
// order. Callers that need a stable result sort them or break ties by id.
void PhysicsWorld::ControllerCandidates(const CharacterController& cc, const Vector3& lo, const Vector3& hi,
                                        std::vector<Collider*>& out) {
    out.clear();
    if (gatheredFor_ == &cc) {
        // The gathered list is complete only inside its own region. A test reaching past it must
        // ask the broadphase, or it could miss a collider that was never gathered.
        if (WithinBounds(lo, hi, gatheredLo_, gatheredHi_)) {
            // Exactly those the broadphase would give: the ones whose tree bounds meet [lo, hi].
            for (const Reachable& r : gathered_)
                if (BoundsMeet(r.lo, r.hi, lo, hi)) out.push_back(r.collider);
            return;
        }
        // Records that the move looked beyond its gathered region, which makes GatheredNeighbours
        // refuse to present the list as complete.
        gatherOutgrown_ = true;
    }
    struct Collect : btBroadphaseAabbCallback {
        const PhysicsWorld* world;
        const CharacterController* cc;
        std::vector<Collider*>* found;
        bool process(const btBroadphaseProxy* proxy) override {
            Collider* c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (c && c->body_->inWorld && world->BlocksController(*cc, *c)) found->push_back(c);
            return true;
        }
    } collect;
    collect.world = this;
    collect.cc = &cc;
    collect.found = &out;
    CollisionWorld().getBroadphase()->aabbTest(bt::ToBt(lo), bt::ToBt(hi), collect);
}

// Takes lo and hi as offsets from centre that the move may reach, not as world positions. The
// blocking test runs here once per collider, so a change to ignored pairs or triggers during the
// move isn't seen by tests served from the list.
void PhysicsWorld::BeginControllerMove(const CharacterController& cc, const Vector3& centre, const Vector3& lo,
                                       const Vector3& hi) {
    // Cleared first and set again only at the end, so the early return below leaves no stale list
    // in force and later tests go to the broadphase.
    gatheredFor_ = nullptr;
    gatherOutgrown_ = false;
    gathered_.clear();
    const ColliderBody& b = *cc.body_;
    if (!b.shape || !b.inWorld) return;
    btVector3 shapeLo, shapeHi;
    UprightBox(*b.shape).At(bt::ToBt(centre), shapeLo, shapeHi);
    // As wide as the sweeps' own padding, so that each of the move's tests fits.
    const btVector3 pad(2 * CapsuleSweep::kTouching, 2 * CapsuleSweep::kTouching, 2 * CapsuleSweep::kTouching);
    // Clamping with zero keeps the starting place inside even if the offsets all point one way.
    // For a capsule of radius 0.5 at x = 10 with offsets -1 and 2, the region runs from 8.5 to
    // 12.5 in x, before padding.
    gatheredLo_ = bt::FromBt(shapeLo - pad) + glm::min(lo, Vector3(0));
    gatheredHi_ = bt::FromBt(shapeHi + pad) + glm::max(hi, Vector3(0));
    struct Collect : btBroadphaseAabbCallback {
        const PhysicsWorld* world;
        const CharacterController* cc;
        std::vector<Reachable>* found;
        bool process(const btBroadphaseProxy* proxy) override {
            Collider* c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!c || !c->body_->inWorld || !world->BlocksController(*cc, *c)) return true;
            // The tree's bounds (padded for motion), which are what the broadphase tests.
            const btDbvtAabbMm& v = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
            // The cast to btDbvtProxy requires the world's broadphase to be Bullet's dynamic tree;
            // another kind would need its own way to read the bounds.
            found->push_back({c, bt::FromBt(v.Mins()), bt::FromBt(v.Maxs())});
            return true;
        }
    } collect;
    collect.world = this;
    collect.cc = &cc;
    collect.found = &gathered_;
    CollisionWorld().getBroadphase()->aabbTest(bt::ToBt(gatheredLo_), bt::ToBt(gatheredHi_), collect);
    gatheredFor_ = &cc;
}

// Finds the first collider the controller's shape meets on its way from one centre to the other,
// without turning. It returns false and leaves hit untouched when there is no shape, no motion or
// nothing in the way.
bool PhysicsWorld::SweepController(const CharacterController& cc, const Vector3& from, const Vector3& to,
                                   RaycastHit& hit) {
    const ColliderBody& b = *cc.body_;
    if (!b.shape) return false;
    const float len = glm::length(to - from);
    if (len <= 0) return false;
    // Only the colliders whose bounds reach the swept capsule, each solved exactly where its shape
    // allows and by Bullet's sweep otherwise.
    const btMatrix3x3& upright = btMatrix3x3::getIdentity();
    const btTransform start(upright, bt::ToBt(from)), end(upright, bt::ToBt(to));
    btVector3 lo, hi, lo2, hi2;
    const UprightBox box(*b.shape);
    box.At(start.getOrigin(), lo, hi);
    box.At(end.getOrigin(), lo2, hi2);
    const btVector3 pad(2 * CapsuleSweep::kTouching, 2 * CapsuleSweep::kTouching, 2 * CapsuleSweep::kTouching);
    // The shape moves without rotating, so the box around its two end positions holds every
    // position between them.
    lo.setMin(lo2);
    hi.setMax(hi2);
    ControllerCandidates(cc, bt::FromBt(lo - pad), bt::FromBt(hi + pad), candidates_);
    UprightCapsule capsule;
    const bool analytic = CapsuleOf(*b.shape, start.getOrigin(), capsule);
    const btVector3 motion = end.getOrigin() - start.getOrigin();

    Collider* best = nullptr;
    CapsuleContact bestContact;
    for (Collider* c : candidates_) {
        const btCollisionObject& o = c->body_->object;
        // Relies on each collider's shape being convex, which both the analytic test and this cast
        // need.
        const auto& shape = static_cast<const btConvexShape&>(*o.getCollisionShape());
        CapsuleContact contact;
        CapsuleAnswer answer = analytic ? CapsuleSweep::Sweep(capsule, motion, shape, o.getWorldTransform(), contact)
                                        : CapsuleAnswer::Unsure;
        if (answer == CapsuleAnswer::Unsure) {
            // The candidates have already passed BlocksController, so nothing is left to filter.
            auto any = [](const Collider&) { return true; };
            SweepCallback<decltype(any)> cb(any);
            btCollisionWorld::objectQuerySingle(b.shape.get(), start, end, const_cast<btCollisionObject*>(&o),
                                                o.getCollisionShape(), o.getWorldTransform(), cb, 0);
            // Miss stands for nothing found yet: it lets the first hit in without comparing
            // against a contact that has not been filled.
            answer = CapsuleAnswer::Miss;
            for (auto& h : cb.hits)
                if (answer == CapsuleAnswer::Miss || h.fraction < contact.fraction) {
                    contact = {h.fraction, bt::ToBt(h.normal), bt::ToBt(h.point)};
                    answer = CapsuleAnswer::Hit;
                }
        }
        if (answer != CapsuleAnswer::Hit) continue;
        // Equal fractions: the smaller id wins, whatever order the broadphase found them in.
        if (!best || contact.fraction < bestContact.fraction ||
            (contact.fraction == bestContact.fraction && c->GetInstanceID() < best->GetInstanceID())) {
            best = c;
            bestContact = contact;
        }
    }
    if (!best) return false;
    hit.collider = best;
    // The fraction covers the whole path, so 0.25 of a 2 unit move is a distance of 0.5.
    hit.distance = bestContact.fraction * len;
    hit.point = bt::FromBt(bestContact.point);
    hit.normal = glm::normalize(bt::FromBt(bestContact.normal));
    return true;
}

// Hands out the description stored with the body by reference, without syncing, so it may differ
// from what the collider's fields say at the moment.
const ColliderShape& PhysicsWorld::SyncedShape(const Collider& c) const { return c.body_->desc; }

// Copies out what the current move gathered, sorted by id. False means the list can't stand for
// all the move looked at, because it belongs to another controller or was outgrown; true with an
// empty list means that nothing blocking was near.
bool PhysicsWorld::GatheredNeighbours(const CharacterController& cc, std::vector<Neighbour>& out) const {
    out.clear();
    if (gatheredFor_ != &cc || gatherOutgrown_) return false;
    for (const Reachable& r : gathered_) {
        const ColliderBody& b = *r.collider->body_;
        Neighbour n;
        n.id = r.collider->GetInstanceID();
        // Writes 16 values in column-major order, so pose must have room for all of them.
        b.object.getWorldTransform().getOpenGLMatrix(n.pose.data());
        n.shape = b.desc;
        n.lo = r.lo;
        n.hi = r.hi;
        out.push_back(n);
    }
    std::sort(out.begin(), out.end(), [](const Neighbour& x, const Neighbour& y) { return x.id < y.id; });
    return true;
}

// Returns the offset that would push the controller out of what it overlaps at centre, without
// moving it. Zero means it is out of the world or nothing overlaps deeper than the slop.
Vector3 PhysicsWorld::ControllerPenetration(CharacterController& cc, const Vector3& centre) {
    ColliderBody& b = *cc.body_;
    if (!b.inWorld) return Vector3(0);
    const btTransform at(btQuaternion(0, 0, 0, 1), bt::ToBt(centre));
    btVector3 lo, hi;
    UprightBox(*b.shape).At(at.getOrigin(), lo, hi);
    ControllerCandidates(cc, bt::FromBt(lo), bt::FromBt(hi), candidates_);
    // The deepest overlap per collider, summed over colliders, in id order.
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Collider* x, const Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
    UprightCapsule capsule;
    const bool analytic = CapsuleOf(*b.shape, at.getOrigin(), capsule);
    Vector3 push(0);
    for (Collider* c : candidates_) {
        const btCollisionObject& o = c->body_->object;
        CapsuleGap g;
        CapsuleAnswer answer = analytic ? CapsuleSweep::Gap(capsule, static_cast<const btConvexShape&>(*o.getCollisionShape()),
                                                            o.getWorldTransform(), g)
                                        : CapsuleAnswer::Unsure;
        btScalar gap = g.gap;
        btVector3 normal = g.normal;
        if (answer == CapsuleAnswer::Unsure) {  // cores overlap: Bullet's penetration solver
            const btTransform synced = b.object.getWorldTransform();
            // Bullet reads the pose from the object, so the controller's body is placed at the
            // tested centre for this one call and put back right after. Leaving it there would
            // make later queries see it in the wrong place.
            b.object.setWorldTransform(at);
            auto any = [](const Collider&) { return true; };
            OverlapCallback<decltype(any)> cb(&b.object, any);
            CollisionWorld().contactPairTest(&b.object, const_cast<btCollisionObject*>(&o), cb);
            b.object.setWorldTransform(synced);
            answer = CapsuleAnswer::Miss;
            for (auto& h : cb.hits)
                if (answer == CapsuleAnswer::Miss || h.distance < gap) {
                    gap = h.distance;
                    normal = bt::ToBt(h.normal);
                    answer = CapsuleAnswer::Hit;
                }
        }
        // The normal points towards the controller and the gap is negative in an overlap, so a gap
        // of -0.05 pushes 0.05 along it, while -0.0005 is within the slop and ignored. Two
        // colliders overlapping from the same side add their pushes.
        if (answer == CapsuleAnswer::Hit && gap < -kPenetrationSlop) push += bt::FromBt(normal) * static_cast<float>(-gap);
    }
    return push;
}

}  // namespace engine
