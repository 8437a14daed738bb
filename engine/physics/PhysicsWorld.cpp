/*
 * Keeps a Bullet world in step with the scene's colliders and rigidbodies, and turns Bullet's
 * contact manifolds into pairs for the contact tracker. Pose changes are queued as they happen and
 * field changes are found by comparison; a sync then updates the collision objects first and the
 * dynamic bodies second, because a body's compound is checked against those objects. A solid
 * collider of a dynamic body is therefore in Bullet twice: as its own object, which reports
 * contacts, and as a child shape of the body, which does the pushing. The same pair rule serves
 * the broadphase filter and the dispatcher.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleBoxAlgorithm.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SteadyPairAlgorithm.h"

namespace engine {

namespace {
/// Bumped whenever a collider joins or leaves a world or changes its body, in any world: a body's
/// list of carried colliders is good while this stays the same.
std::uint64_t gCarriers = 0;


constexpr float kContactOffset = 0.01f;  // colliders this close count as touching (units)

// The user index says what type the untyped user pointer holds, so it is tested before the cast.
// The result is null for an object that is not a collider, and callers use that to tell colliders
// from bodies.
Collider* ColliderOf(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderObjectTag ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}
Rigidbody* BodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyObjectTag ? static_cast<Rigidbody*>(o->getUserPointer()) : nullptr;
}

// Bullet's own test drops pairs of two static-or-kinematic objects and sleeping pairs; we want
// kinematic pairs and triggers to meet, so the world decides.
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, const PhysicsWorld& world) : btCollisionDispatcher(config), world_(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override { return world_.PairAllowed(a, b); }
    btPersistentManifold* getNewManifold(const btCollisionObject* a, const btCollisionObject* b) override {
        btPersistentManifold* m = btCollisionDispatcher::getNewManifold(a, b);
        // Keep points as far apart as the pair's contact reach, or a controller's skin gap would
        // never be reported.
        const Collider* ca = ColliderOf(a);
        const Collider* cb = ColliderOf(b);
        // ContactReach already holds one contact offset, and a second is added here so that points
        // right at the reach are still kept when CollectTouching measures them. With skins of 0.08
        // and 0 the reach is 0.09 and the threshold becomes at least 0.10.
        if (ca && cb)
            m->setContactBreakingThreshold(
                std::max(m->getContactBreakingThreshold(), PhysicsWorld::ContactReach(*ca, *cb) + kContactOffset));
        return m;
    }

private:
    const PhysicsWorld& world_;
};

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world_.PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                  static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const PhysicsWorld& world_;
};

// Bullet refreshes the bounds of every active object each pass; only simulated bodies are ever
// active (colliders are kept asleep and set their own bounds when they move), so with none the
// pass over every object finds nothing to do.
class World : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        if (getNonStaticRigidBodies().size() > 0 || getForceUpdateAllAabbs()) btDiscreteDynamicsWorld::updateAabbs();
    }
};

// A single slot for the whole process: the world and the engine it was made for are set and
// cleared together, and a world found here counts only for that engine.
struct Registry {
    Engine* engine = nullptr;
    std::unique_ptr<PhysicsWorld> world;
};
Registry& TheRegistry() {
    static Registry r;
    return r;
}

// Lives in the engine's scene manager (as a listener's capture), so it dies with the engine and
// takes the world along.
struct EngineLifetime {
    explicit EngineLifetime(Engine* e) : engine(e) {}
    // Not copyable, because every copy's destructor would reset the world. Of holds it through a
    // shared_ptr, so copying the listener shares one guard, which fires when the last copy goes.
    EngineLifetime(const EngineLifetime&) = delete;
    EngineLifetime& operator=(const EngineLifetime&) = delete;
    Engine* engine;
    ~EngineLifetime() {
        Registry& r = TheRegistry();
        // The slot may have passed to another engine by now; a late guard must not destroy that
        // engine's world.
        if (r.engine == engine) {
            r.world.reset();
            r.engine = nullptr;
        }
    }
};

// Positions may differ by 1e-5 units, compared squared to spare a root. The rotations' dot product
// is taken as an absolute value because q and -q are the same rotation. It equals the cosine of
// half the angle between them, so 0.99999 lets through about half a degree.
bool SameTransform(const btTransform& a, const btTransform& b) {
    const btScalar kTolerance = 1e-5f;
    return (a.getOrigin() - b.getOrigin()).length2() <= kTolerance * kTolerance &&
           std::abs(a.getRotation().dot(b.getRotation())) >= 1 - kTolerance;
}

}  // namespace

// Member order matters. The dispatcher keeps pointers to the configuration and the create
// functions, and the world keeps pointers to the dispatcher, broadphase, solver and configuration,
// so each is declared after what it uses and is destroyed before it.
struct PhysicsWorld::Bullet {
    explicit Bullet(const PhysicsWorld& w)
        : dispatcher(&config, w), filter(w), world(&dispatcher, &broadphase, &solver, &config) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Controllers against boxes are most of the pairs in a step and in contact queries.
        capsuleBox.general = config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
        closestCapsuleBox.general = config.getClosestPointsAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
        // Bullet looks algorithms up by ordered shape types, so both orders are registered. The
        // loop below replaces the contact entries with wrappers around the same capsuleBox
        // function, while the closest-point entries stay as set here.
        for (auto [a, b] : {std::pair{CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE}, std::pair{BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}}) {
            dispatcher.registerCollisionCreateFunc(a, b, &capsuleBox);
            dispatcher.registerClosestPointsCreateFunc(a, b, &closestCapsuleBox);
        }
        // A step's pairs of colliders that did not move keep last step's manifold.
        std::size_t k = 0;
        for (int a : kColliderShapes)
            for (int b : kColliderShapes) {
                // Three shapes against three give the nine entries of `steady`, with k running
                // from 0 to 8. The dispatcher stores the address of each entry, so they must stay
                // where they are for as long as it lives.
                SteadyPairAlgorithm::CreateFunc& f = steady[k++];
                const bool capsuleAndBox = (a == CAPSULE_SHAPE_PROXYTYPE && b == BOX_SHAPE_PROXYTYPE) ||
                                           (a == BOX_SHAPE_PROXYTYPE && b == CAPSULE_SHAPE_PROXYTYPE);
                f.inner = capsuleAndBox ? &capsuleBox : config.getCollisionAlgorithmCreateFunc(a, b);
                f.objectTag = kColliderObjectTag;
                dispatcher.registerCollisionCreateFunc(a, b, &f);
            }
        // Colliders update their own bounds when they move; dynamic bodies are kept active.
        world.setForceUpdateAllAabbs(false);
    }
    btDefaultCollisionConfiguration config;
    CapsuleBoxAlgorithm::CreateFunc capsuleBox, closestCapsuleBox;
    static constexpr int kColliderShapes[] = {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE};
    std::array<SteadyPairAlgorithm::CreateFunc, 9> steady;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    World world;
    Vector3 gravity{0, 0, 0};
};

btCollisionWorld& PhysicsWorld::CollisionWorld() { return bt_->world; }

// ---- lifetime ----

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    Registry& r = TheRegistry();
    if (r.world && r.engine == &engine && engine.HasSystem(r.world.get())) return *r.world;
    // One Engine exists at a time: a world kept for another (or a dead one at the same address) is stale.
    r.world.reset();
    r.engine = &engine;
    // Plain new because the constructor is private, out of reach of make_unique.
    r.world.reset(new PhysicsWorld(engine));
    engine.AddSystem(r.world.get());
    auto lifetime = std::make_shared<EngineLifetime>(&engine);
    // The callback does nothing; its capture is what matters, since it ties the world to the
    // engine's listener list. The returned id is kept so that Uninstall can drop the guard early.
    r.world->sceneListener_ = engine.scenes().AddSceneLoadedListener([lifetime](const std::string&) {});
    return *r.world;
}

PhysicsWorld* PhysicsWorld::Find(const Engine& engine) {
    Registry& r = TheRegistry();
    return (r.world && r.engine == &engine && engine.HasSystem(r.world.get())) ? r.world.get() : nullptr;
}

void PhysicsWorld::Uninstall(Engine& engine) {
    PhysicsWorld* w = Find(engine);
    if (!w) return;
    engine.RemoveSystem(w);
    engine.scenes().RemoveSceneLoadedListener(w->sceneListener_);  // drops the lifetime guard, which resets the world
    Registry& r = TheRegistry();
    // `w` may already be destroyed here, so it is only compared, not followed. The branch runs
    // when dropping the listener did not release the world, for instance while a copy of the
    // callback still holds the guard.
    if (r.world.get() == w) {
        r.world.reset();
        r.engine = nullptr;
    }
}

// The world is still under construction when Bullet's helpers receive it. They just store the
// reference, and PairAllowed first runs once objects form pairs.
PhysicsWorld::PhysicsWorld(Engine&) : bt_(std::make_unique<Bullet>(*this)) {}

PhysicsWorld::~PhysicsWorld() { DetachAll(); }

// Leaves every component usable without a world. Each Bullet body is taken out of the world before
// it is freed, and its compound goes after it because the body points to the compound. Collision
// objects belong to their colliders, so they are removed from the world but not destroyed.
void PhysicsWorld::DetachAll() {
    contacts_.Clear();
    for (Rigidbody* r : bodies_) {
        if (r->body_->body) bt_->world.removeRigidBody(r->body_->body.get());
        r->body_->body.reset();
        r->body_->compound.reset();
        r->world_ = nullptr;
    }
    bodies_.clear();
    for (Collider* c : colliders_) {
        // The transform may have been given another watcher since, which must stay.
        if (c->transform()->poseWatcher() == this) c->transform()->SetPoseWatcher(nullptr);
        c->body_->queued = false;
        if (c->body_->inWorld) bt_->world.removeCollisionObject(&c->body_->object);
        c->body_->inWorld = false;
        c->body_->rigidbody = nullptr;
        c->world_ = nullptr;
    }
    colliders_.clear();
    for (auto& list : byLayer_) list.clear();
    ++gCarriers;
    onTransform_.clear();
    moved_.clear();
}

void PhysicsWorld::OnSceneUnloaded() {
    // Every unloaded collider has left already; what remains belongs to objects that survive.
}

// ---- registration ----

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->world_ == this) return;
    // Set before ResolveBody, which counts a CharacterController as a carrier only when its world
    // is this one; a controller being added has to find itself there.
    c->world_ = this;
    colliders_.push_back(c);
    ++gCarriers;
    c->body_->transform = c->transform();
    // A version the transform is not expected to have, so the first SyncCollider takes the pose as
    // changed and computes the scale and world transform.
    c->body_->poseVersion = std::numeric_limits<std::uint64_t>::max();
    // Must come before SyncCollider: adding the object to Bullet forms its pairs at once, and the
    // pair rule reads the kind and body key set here.
    ResolveBody(*c);
    SyncCollider(*c);
    Watch(c);
    FileByLayer(c);
    // A controller carries the other colliders of its object.
    if (dynamic_cast<CharacterController*>(c)) ResolveBodiesUnder(c->transform());
}

void PhysicsWorld::RemoveCollider(Collider* c, bool destroyed, bool notify) {
    if (c->world_ != this) return;
    ColliderBody& b = *c->body_;
    if (b.inWorld) bt_->world.removeCollisionObject(&b.object);
    b.inWorld = false;
    std::erase(colliders_, c);
    ++gCarriers;
    Unwatch(c);
    UnfileByLayer(c);
    // Remembered before the link is cleared. The carrier's compound still points to this
    // collider's shape, so its Bullet body is dropped here and the next SyncBody builds one
    // without it.
    Rigidbody* carrier = b.rigidbody;
    b.rigidbody = nullptr;
    b.kind = BodyKind::Static;
    b.bodyKey = nullptr;
    c->world_ = nullptr;
    if (carrier && carrier->body_->body) InvalidateBody(*carrier);
    // By now the controller has left the list and has no world, so the other colliders of its
    // object no longer find it as their carrier and fall back to static unless a rigidbody carries
    // them.
    if (notify && dynamic_cast<CharacterController*>(c)) ResolveBodiesUnder(c->transform());
    // Ignored pairs are forgotten only on destruction; a collider that is merely taken out keeps
    // them for when it is added again.
    if (destroyed) SetIgnoreCollision(c, nullptr, false);
    contacts_.ColliderLeft(c, notify);
}

void PhysicsWorld::AddBody(Rigidbody* r) {
    if (r->world_ == this) return;
    // Must be set before the colliders are resolved, since ResolveBody passes over rigidbodies
    // that are not in this world.
    r->world_ = this;
    bodies_.push_back(r);
    r->body_->kinematic = r->isKinematic;
    ResolveBodiesUnder(r->transform());
}

void PhysicsWorld::RemoveBody(Rigidbody* r, bool resolve) {
    if (r->world_ != this) return;
    // Comes first, while the Bullet body still exists, so that its velocities are saved in the
    // component. Clearing world_ below then makes the search in ResolveBody walk past this body to
    // an outer one.
    InvalidateBody(*r);
    std::erase(bodies_, r);
    r->world_ = nullptr;
    ++gCarriers;
    if (resolve) ResolveBodiesUnder(r->transform());
    else
        for (Collider* c : colliders_)
            if (c->body_->rigidbody == r) c->body_->rigidbody = nullptr;
}

void PhysicsWorld::ResolveBodiesUnder(Transform* root) {
    for (Collider* c : colliders_)
        if (c->transform()->IsChildOf(root)) ResolveBody(*c);
}

// Finds what carries a collider: the nearest registered Rigidbody on its object or an ancestor,
// else a registered CharacterController on its own object, else nothing, which makes it static.
// The body key names that carrier, and PairAllowed refuses pairs with equal keys. A box beside a
// controller, for example, gets the same scene object as key and so does not touch it.
void PhysicsWorld::ResolveBody(Collider& c) {
    ColliderBody& b = *c.body_;
    Rigidbody* found = nullptr;
    for (Transform* t = c.transform(); t && !found; t = t->parent())
        for (auto* r : t->sceneObject()->GetComponents<Rigidbody>())
            if (r->world_ == this) { found = r; break; }
    BodyKind kind = BodyKind::Static;
    const void* key = nullptr;
    if (found) {
        kind = found->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
        key = found;
    } else if (auto* cc = c.sceneObject()->GetComponent<CharacterController>(); cc && cc->world_ == this) {
        kind = BodyKind::Kinematic;
        key = c.sceneObject();
    }
    // Both the old and the new carrier have compounds that no longer match, so both Bullet bodies
    // are dropped for SyncBody to rebuild. The counter makes CarriedBy gather its lists again.
    if (found != b.rigidbody) {
        if (b.rigidbody && b.rigidbody->world_ == this) InvalidateBody(*b.rigidbody);
        if (found) InvalidateBody(*found);
        ++gCarriers;
    }
    // Compared before the three assignments below overwrite the old values. A new key alone leaves
    // the flags as they were but still changes which pairs are allowed, so it has to force a
    // refresh.
    const bool changed = kind != b.kind || key != b.bodyKey || found != b.rigidbody;
    b.kind = kind;
    b.bodyKey = key;
    b.rigidbody = found;
    UpdateFlags(c, changed);
}

void PhysicsWorld::UpdateFlags(Collider& c, bool refresh) {
    ColliderBody& b = *c.body_;
    int flags = b.kind == BodyKind::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    // Triggers never push, and a dynamic body's own compound does the pushing for its colliders.
    if (b.trigger || b.kind == BodyKind::Dynamic) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (flags != b.object.getCollisionFlags()) {
        b.object.setCollisionFlags(flags);
        refresh = true;
    }
    // Colliders never simulate: keeping them "asleep" spares Bullet their bounds each step.
    b.object.forceActivationState(ISLAND_SLEEPING);
    if (refresh) RefreshProxy(c);
}

// Bullet applies the pair filter when a pair forms, so a changed rule needs the proxy made anew.
// Bullet gives the new proxy the plain bounds of the shape, hence the UpdateAabb that puts the
// skin padding back. The carrying body is refreshed too, because its pairs depend on the ignore
// rules of its colliders.
void PhysicsWorld::RefreshProxy(Collider& c) {
    if (c.body_->inWorld) {
        bt_->world.refreshBroadphaseProxy(&c.body_->object);
        UpdateAabb(c);
    }
    if (Rigidbody* r = c.body_->rigidbody; r && r->body_->body) bt_->world.refreshBroadphaseProxy(r->body_->body.get());
}

// ---- ignored pairs ----

void PhysicsWorld::SetIgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a) return;
    const std::uint64_t ia = a->GetInstanceID();
    if (!b) {  // forget every pair of a
        auto it = ignoredBy_.find(ia);
        if (it == ignoredBy_.end()) return;
        // Each pair is listed under both ids, so both sides need clearing. If 3 ignores 5 and 8,
        // the pairs (3, 5) and (3, 8) go, then 3 is struck from the lists of 5 and 8, and last its
        // own list is dropped.
        for (std::uint64_t other : it->second) {
            ignored_.erase(IdPair::Of(ia, other));
            if (auto o = ignoredBy_.find(other); o != ignoredBy_.end()) std::erase(o->second, ia);
        }
        ignoredBy_.erase(it);
        return;
    }
    if (a == b) return;
    const std::uint64_t ib = b->GetInstanceID();
    const IdPair key = IdPair::Of(ia, ib);
    // Already in the wanted state: going on would list the partners twice and rebuild proxies for
    // nothing.
    if (ignore == ignored_.contains(key)) return;
    if (ignore) {
        ignored_.insert(key);
        ignoredBy_[ia].push_back(ib);
        ignoredBy_[ib].push_back(ia);
    } else {
        ignored_.erase(key);
        std::erase(ignoredBy_[ia], ib);
        std::erase(ignoredBy_[ib], ia);
    }
    // Bullet filters pairs when they form: re-form them under the new rule.
    if (a->world_ == this) RefreshProxy(*a);
    if (b->world_ == this) RefreshProxy(*b);
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const {
    if (ignored_.empty() || !a || !b) return false;
    return ignored_.contains(IdPair::Of(a->GetInstanceID(), b->GetInstanceID()));
}

// Two colliders meet unless both are static, share a carrier or ignore each other; dynamic ones
// are included, so their contacts are reported even though their bodies do the pushing. Two
// simulated bodies always meet here. In a mixed pair the order is not known, so the body and the
// collider are picked out first.
bool PhysicsWorld::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    const Collider* ca = ColliderOf(a);
    const Collider* cb = ColliderOf(b);
    if (ca && cb) {
        const ColliderBody& x = *ca->body_;
        const ColliderBody& y = *cb->body_;
        if (x.kind == BodyKind::Static && y.kind == BodyKind::Static) return false;
        if (x.bodyKey && x.bodyKey == y.bodyKey) return false;
        return !IsIgnored(ca, cb);
    }
    const Rigidbody* ra = BodyOf(a);
    const Rigidbody* rb = BodyOf(b);
    if (ra && rb) return true;
    const Rigidbody* r = ra ? ra : rb;
    const Collider* c = ca ? ca : cb;
    if (!r || !c) return false;
    // A body meets solid colliders that are not simulated themselves; simulated ones meet as bodies.
    if (c->body_->trigger || c->body_->kind == BodyKind::Dynamic) return false;
    // The body's compound is one Bullet object, so it cannot skip a single child: if one carried
    // collider ignores `c`, the whole body passes through it.
    for (const Collider* child : colliders_)
        if (child->body_->rigidbody == r && IsIgnored(child, c)) return false;
    return true;
}

float PhysicsWorld::ContactReach(const Collider& a, const Collider& b) {
    return kContactOffset + a.body_->contactSkin + b.body_->contactSkin;
}

// ---- sync ----

void PhysicsWorld::Watch(Collider* c) {
    Transform* t = c->transform();
    onTransform_[t].push_back(c);
    t->SetPoseWatcher(this);
}

void PhysicsWorld::Unwatch(Collider* c) {
    Transform* t = c->transform();
    if (auto it = onTransform_.find(t); it != onTransform_.end()) {
        std::erase(it->second, c);
        // A transform has one watcher for all its colliders, so the watch ends only with the last
        // of them.
        if (it->second.empty()) {
            onTransform_.erase(it);
            if (t->poseWatcher() == this) t->SetPoseWatcher(nullptr);
        }
    }
    // Also taken off the dirty list, which would otherwise keep a pointer to a collider that may
    // be destroyed.
    if (c->body_->queued) {
        std::erase(moved_, c);
        c->body_->queued = false;
    }
}

// Only notes the move; the work waits for the next sync. The queued flag keeps a collider on the
// list once, however often its transform moves in between.
void PhysicsWorld::PoseChanged(const Transform& t) {
    auto it = onTransform_.find(&t);
    if (it == onTransform_.end()) return;
    for (Collider* c : it->second) {
        if (c->body_->queued) continue;
        c->body_->queued = true;
        moved_.push_back(c);
    }
}

void PhysicsWorld::SyncMoved() {
    if (moved_.empty()) return;
    // Registration order, as a full pass would go: Bullet's pair order follows the order of updates.
    std::vector<Collider*> moved;
    moved.swap(moved_);
    // Sorting by instance id makes the result independent of the order in which game code moved
    // the transforms.
    std::sort(moved.begin(), moved.end(), [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    // Cleared before any syncing, so a collider moved during the loop below can queue again, on
    // the fresh moved_ list rather than the one being walked.
    for (Collider* c : moved) c->body_->queued = false;
    for (Collider* c : moved) {
        if (c->world_ != this) continue;
        // Synced since it moved (a controller's move syncs its own collider at once) and its
        // fields as they were: SyncCollider's first test, without its set-up.
        const ColliderBody& b = *c->body_;
        if (c->transform()->poseVersion() == b.poseVersion && b.inWorld && b.fieldsKnown && c->Fields() == b.fields) continue;
        SyncCollider(*c);
    }
    // Hand the buffer back: the list fills again with every move, several times a frame.
    if (moved_.empty()) {
        moved.clear();
        moved_.swap(moved);
    }
}

void PhysicsWorld::SyncTransforms() {
    SyncMoved();
    // Fields (size, centre, trigger) have no change notice: compare them, poses aside. Nearly
    // all compare equal, which is SyncCollider's first test: made here, without its set-up.
    for (Collider* c : colliders_) {
        const ColliderBody& b = *c->body_;
        if (b.inWorld && b.fieldsKnown && c->Fields() == b.fields) continue;
        SyncCollider(*c, false);
    }
    // Bodies come after the colliders, because checking or building a compound reads the world
    // transforms of the collision objects.
    for (Rigidbody* r : bodies_) SyncBody(*r);
}

void PhysicsWorld::SyncPoses() {
    SyncMoved();
    for (Rigidbody* r : bodies_) SyncBody(*r);
}

// Works in stages, cheapest first. Unchanged fields and pose version return at once; next the
// shape, centre and trigger flag are derived and compared, so a field change that alters none of
// them ends there; only then is Bullet touched. A new shape takes the object out of the world and
// adds it back, while a plain move just sets the transform and bounds.
void PhysicsWorld::SyncCollider(Collider& c, bool poseMayHaveChanged) {
    ColliderBody& b = *c.body_;
    Transform* t = c.transform();
    const std::uint64_t version = poseMayHaveChanged ? t->poseVersion() : b.poseVersion;
    const bool poseChanged = version != b.poseVersion;
    // Neither moved nor changed since the last sync: the common case of every query's pass.
    const ColliderFields fields = c.Fields();
    if (!poseChanged && b.inWorld && b.fieldsKnown && fields == b.fields) return;
    b.fields = fields;
    b.fieldsKnown = true;
    // The scale is read again only after a pose change and kept for the field-only passes. It is
    // made positive, so a mirrored scale of (-2, 1, 1) gives the same shape as (2, 1, 1).
    if (poseChanged) b.absScale = glm::abs(t->lossyScale());
    const ColliderShape desc = c.ShapeFor(b.absScale);
    const Vector3 center = c.ShapeCenter();
    const bool trigger = c.IsTriggerShape();
    const bool shapeChanged = !b.shape || !(desc == b.desc);
    b.contactSkin = c.ContactSkin();
    if (!poseChanged && !shapeChanged && center == b.center && trigger == b.trigger && b.inWorld) return;

    b.poseVersion = version;
    b.center = center;
    // Makes the next SyncBody compare the whole compound instead of taking its early return.
    if (b.rigidbody) b.rigidbody->body_->mayNotFit = true;
    if (shapeChanged) {
        // The object leaves the world before its shape is replaced, which discards the pairs and
        // contacts made for the old one. The carrier's body likewise goes before the old shape is
        // let go, since its compound holds a raw pointer to it.
        if (b.inWorld) bt_->world.removeCollisionObject(&b.object);
        b.inWorld = false;
        if (b.rigidbody && b.rigidbody->body_->body) InvalidateBody(*b.rigidbody);  // its compound uses the old shape
        b.shape = MakeBulletShape(desc);
        b.desc = desc;
        b.object.setCollisionShape(b.shape.get());
    }
    const Quaternion rotation = c.ShapeRotation();
    b.object.setWorldTransform(bt::ToBt(t->TransformPoint(center), rotation));
    if (!b.inWorld) {
        // UpdateFlags reads the stored trigger flag, and adding the object below forms its pairs,
        // so flag, flags and insertion must follow in this order.
        b.trigger = trigger;
        UpdateFlags(c, false);
        bt_->world.addCollisionObject(&b.object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        b.object.forceActivationState(ISLAND_SLEEPING);
        b.inWorld = true;
        UpdateAabb(c);
    } else {
        if (trigger != b.trigger) {
            b.trigger = trigger;
            // A compound holds only solid colliders, so turning into or out of a trigger changes
            // its child list.
            if (b.rigidbody && b.rigidbody->body_->body) InvalidateBody(*b.rigidbody);
            UpdateFlags(c, true);
        }
        UpdateAabb(c);
    }
}

void PhysicsWorld::UpdateAabb(Collider& c) {
    // Bullet pads bounds by its breaking threshold only; a controller's skin reaches further.
    ColliderBody& b = *c.body_;
    if (!b.inWorld) return;
    btVector3 lo, hi;
    b.shape->getAabb(b.object.getWorldTransform(), lo, hi);
    // With a skin of 0.08 and Bullet's default threshold of 0.02, each side grows by 0.08 + 0.01 +
    // 0.02 = 0.11 units.
    const btVector3 pad(b.contactSkin + kContactOffset + gContactBreakingThreshold,
                        b.contactSkin + kContactOffset + gContactBreakingThreshold,
                        b.contactSkin + kContactOffset + gContactBreakingThreshold);
    bt_->world.getBroadphase()->setAabb(b.object.getBroadphaseHandle(), lo - pad, hi + pad, &bt_->dispatcher);
}

// Drops the Bullet body but keeps its motion: the velocities go into the component, and
// RebuildBody hands them to the next body. Does nothing without a body, so callers need not check.
// The body is freed before the compound it points to.
void PhysicsWorld::InvalidateBody(Rigidbody& r) {
    RigidbodyBody& rb = *r.body_;
    if (!rb.body) return;
    r.velocity_ = bt::FromBt(rb.body->getLinearVelocity());
    r.angularVelocity_ = bt::FromBt(rb.body->getAngularVelocity());
    bt_->world.removeRigidBody(rb.body.get());
    rb.body.reset();
    rb.compound.reset();
    rb.childShapes.clear();
}

bool PhysicsWorld::BodyOutOfDate(const Rigidbody& r) const {
    const RigidbodyBody& rb = *r.body_;
    if (!rb.body) return true;
    if (rb.builtMass != r.mass || rb.builtDrag != r.drag || rb.builtAngularDrag != r.angularDrag ||
        rb.builtGravity != r.useGravity || rb.builtFreeze != r.freezeRotation)
        return true;
    // A collider moved or resized relative to its body.
    const btTransform bodyPose = rb.body->getWorldTransform();
    int child = 0;
    // Walks the colliders in the same order and with the same test as RebuildBody, so child n here
    // is child n there. With two children built, a third solid collider fails the range check at
    // index 2, and a missing one leaves `child` at 1, which the final comparison catches.
    for (const Collider* c : CarriedBy(r)) {
        const ColliderBody& b = *c->body_;
        if (b.rigidbody != &r || b.trigger) continue;
        if (child >= rb.compound->getNumChildShapes() || rb.childShapes[child] != b.shape.get()) return true;
        if (!SameTransform(rb.compound->getChildTransform(child), bodyPose.inverse() * b.object.getWorldTransform()))
            return true;
        ++child;
    }
    return child != rb.compound->getNumChildShapes();
}

// The counter is shared by all bodies, so one change makes each of them scan the colliders again,
// once, on its next call. The returned list is refilled in place, so do not hold the reference
// across changes of carrier.
const std::vector<const Collider*>& PhysicsWorld::CarriedBy(const Rigidbody& r) const {
    RigidbodyBody& rb = *r.body_;
    if (rb.membersFor != gCarriers) {
        rb.members.clear();
        for (const Collider* c : colliders_)
            if (c->body_->rigidbody == &r) rb.members.push_back(c);
        rb.membersFor = gCarriers;
    }
    return rb.members;
}

void PhysicsWorld::SyncBody(Rigidbody& r) {
    RigidbodyBody& rb = *r.body_;
    // isKinematic is a plain field without a change notice, so a flip is found by comparing it
    // with the last value seen. The colliders are resolved again because their kind follows it.
    // Kinematic bodies return below and so have no Bullet body.
    if (r.isKinematic != rb.kinematic) {
        rb.kinematic = r.isKinematic;
        InvalidateBody(r);
        ResolveBodiesUnder(r.transform());
    }
    if (r.isKinematic) return;
    const std::uint64_t version = r.transform()->poseVersion();
    // writtenVersion is the pose version after the last write from physics; a different one means
    // something else moved the transform. The velocities are left alone, so a teleported body
    // keeps its speed.
    if (rb.body && version != rb.writtenVersion) {
        // Moved by hand since the last step: teleport, then see whether the colliders still fit.
        const btTransform pose = bt::ToBt(r.transform()->position(), r.transform()->rotation());
        rb.body->setWorldTransform(pose);
        rb.body->setInterpolationWorldTransform(pose);
        rb.writtenVersion = version;
        bt_->world.updateSingleAabb(rb.body.get());
        rb.mayNotFit = true;
    }
    if (rb.body && !rb.mayNotFit && rb.checkedFor == gCarriers && rb.builtMass == r.mass && rb.builtDrag == r.drag &&
        rb.builtAngularDrag == r.angularDrag && rb.builtGravity == r.useGravity && rb.builtFreeze == r.freezeRotation)
        return;  // nothing it was built from has changed since the last check
    if (BodyOutOfDate(r)) {
        InvalidateBody(r);
        RebuildBody(r);
    }
    rb.mayNotFit = false;
    rb.checkedFor = gCarriers;
}

void PhysicsWorld::RebuildBody(Rigidbody& r) {
    RigidbodyBody& rb = *r.body_;
    const btTransform pose = bt::ToBt(r.transform()->position(), r.transform()->rotation());
    rb.compound = std::make_unique<btCompoundShape>(false);
    rb.childShapes.clear();
    for (const Collider* c : CarriedBy(r)) {
        const ColliderBody& b = *c->body_;
        if (b.rigidbody != &r || b.trigger) continue;
        // Children are placed relative to the transform, whose origin becomes the centre of mass,
        // wherever the shapes lie around it.
        rb.compound->addChildShape(pose.inverse() * b.object.getWorldTransform(), b.shape.get());
        rb.childShapes.push_back(b.shape.get());
    }
    // Bullet treats a mass of zero as static, so the mass has a small floor. Without solid
    // colliders there is no shape to take inertia from, and a mass of 2 then gets 0.2 on each
    // axis.
    const float mass = std::max(r.mass, 1e-4f);
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a body without solid colliders
    if (rb.compound->getNumChildShapes() > 0) rb.compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, rb.compound.get(), inertia);
    info.m_startWorldTransform = pose;
    // Bullet's damping is the share of velocity lost per second, from 0 to 1, so a drag of 3 acts
    // like 1.
    info.m_linearDamping = std::clamp(r.drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(r.angularDrag, 0.0f, 1.0f);
    info.m_friction = 0.6f;
    rb.body = std::make_unique<btRigidBody>(info);
    rb.body->setUserIndex(kBodyObjectTag);
    rb.body->setUserPointer(&r);
    rb.body->setActivationState(DISABLE_DEACTIVATION);
    if (r.freezeRotation) rb.body->setAngularFactor(0);
    // Must be set before addRigidBody, which otherwise gives the body the world's gravity.
    if (!r.useGravity) rb.body->setFlags(rb.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    bt_->world.addRigidBody(rb.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (!r.useGravity) rb.body->setGravity(btVector3(0, 0, 0));
    rb.body->setLinearVelocity(bt::ToBt(r.velocity_));
    rb.body->setAngularVelocity(bt::ToBt(r.angularVelocity_));
    rb.writtenVersion = r.transform()->poseVersion();
    rb.builtMass = r.mass;
    rb.builtDrag = r.drag;
    rb.builtAngularDrag = r.angularDrag;
    rb.builtGravity = r.useGravity;
    rb.builtFreeze = r.freezeRotation;
}

void PhysicsWorld::WriteBackBodies() {
    for (Rigidbody* r : bodies_) {
        RigidbodyBody& rb = *r->body_;
        if (!rb.body || r->isKinematic) continue;
        const btTransform& pose = rb.body->getWorldTransform();
        r->transform()->SetPositionAndRotation(bt::FromBt(pose.getOrigin()), bt::FromBt(pose.getRotation()));
        // Read after the write, which itself raises the version; with the earlier value the next
        // SyncBody would take physics' own move for a teleport.
        rb.writtenVersion = r->transform()->poseVersion();
        rb.mayNotFit = true;
    }
}

// ---- the step ----

void PhysicsWorld::PhysicsStep() {
    SyncTransforms();
    const Vector3 g = ProjectSettings::Get().gravity;
    if (g != bt_->gravity) {
        bt_->gravity = g;
        bt_->world.setGravity(bt::ToBt(g));
    }
    const float dt = Time::deltaTime;
    if (dt > 0 && (bt_->world.getNonStaticRigidBodies().size() > 0 || bt_->world.getNumConstraints() > 0)) {
        // Zero substeps selects Bullet's variable step: one step of exactly dt, with no remainder
        // carried over and no interpolated poses.
        bt_->world.stepSimulation(dt, 0, dt);
    } else {
        // Nothing simulates (colliders never do): the step would be its collision pass and
        // bookkeeping of islands no one reads.
        if (dt > 0) {
            bt_->world.getDispatchInfo().m_timeStep = dt;
            bt_->world.getDispatchInfo().m_stepCount = 0;
        }
        bt_->world.performDiscreteCollisionDetection();  // paused too: no motion, contacts still count
    }
    WriteBackBodies();
    // Bullet detects collisions before it moves the bodies, so these contacts belong to the poses
    // the step began with, while the transforms already hold the new ones.
    const std::size_t touching = CollectTouching();
    contacts_.Step(touching_, touching);
}

// touching_ only grows, so the point vectors keep their storage between steps; entries past the
// returned count are left from earlier use and must not be read. Manifolds that involve a
// simulated body are skipped, as the colliders' own objects report those contacts.
std::size_t PhysicsWorld::CollectTouching() {
    std::size_t count = 0;
    btDispatcher& d = bt_->dispatcher;
    const int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        Collider* a = ColliderOf(m->getBody0());
        Collider* b = ColliderOf(m->getBody1());
        if (!a || !b || !a->participating() || !b->participating()) continue;
        const float reach = ContactReach(*a, *b);
        if (count == touching_.size()) touching_.emplace_back();
        TouchingPair& pair = touching_[count];
        pair.a = a;
        pair.b = b;
        pair.points.clear();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // A manifold keeps points somewhat beyond the reach, so the distance is tested again
            // here.
            if (p.getDistance() > reach) continue;
            pair.points.push_back(ContactPoint{bt::FromBt(p.getPositionWorldOnB()), bt::FromBt(p.m_normalWorldOnB),
                                               p.getDistance()});
        }
        // The slot is not counted, so the next manifold reuses it.
        if (pair.points.empty()) continue;
        if (a->GetInstanceID() > b->GetInstanceID()) {  // smaller id first; normals point from b to a
            std::swap(pair.a, pair.b);
            for (auto& cp : pair.points) {
                // Bullet gives the point on the second collider, so after the swap it has to move
                // to the other surface. A point at height 0 with normal (0, 1, 0) and separation
                // 0.05 moves to height 0.05, and then the normal becomes (0, -1, 0). Flipping the
                // normal first would move the point the wrong way.
                cp.point += cp.normal * cp.separation;
                cp.normal = -cp.normal;
            }
        }
        ++count;
    }
    return count;
}

}  // namespace engine
