#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;
class btCollisionWorld;
class btCollisionShape;

namespace engine {

class CharacterController;
class Collider;
class Rigidbody;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { Collide, Ignore };

/// What a query brings up to date first. It always syncs the poses of the colliders that moved
/// (a dirty list); Fields also compares every collider's own fields (size, centre, trigger flag),
/// a pass over all of them. A query made every frame for every racer asks for Poses when its
/// code never resizes a collider between steps: each step syncs the fields anyway, and a pass
/// over every collider per racer is what made large fields cost the square of their size.
enum class QuerySync { Fields, Poses };

/// What a query looks at: layers, triggers, and optionally the collider asking, which is then
/// left out together with every collider it ignores (Physics::IgnoreCollision).
struct QueryFilter {
    int layerMask = -1;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide;
    const Collider* querier = nullptr;
    QuerySync sync = QuerySync::Fields;
};

/// The physics of one Engine, over Bullet's discrete dynamics world.
///
/// Lifetime: the world of an Engine is made on first use (PhysicsWorld::Of, which every collider,
/// body and Physics:: query goes through) and added to that Engine as a system; it is destroyed
/// when that Engine is destroyed (after all its objects), or by Uninstall. A world never outlives
/// its Engine, so colliders made in a test without physics in mind are safe.
///
/// PhysicsStep (frame step 4, after every FixedUpdate): sync every collider and body from its
/// transform, one Bullet step of the frame's time (1/60 s at time scale 1) for dynamic bodies
/// (only its collision pass while none simulates), write their poses back, then dispatch
/// contacts (see ContactTracker). A pair of colliders that both stood still keeps the last
/// step's contact points without a narrow phase (SteadyPairAlgorithm). Everything is ordered by
/// instance ids, so the same scene and inputs give bit-identical poses.
class PhysicsWorld : public EngineSystem, public PoseWatcher {
public:
    /// The engine's world, made and installed on first use.
    static PhysicsWorld& Of(Engine& engine);
    static PhysicsWorld& Install(Engine& engine) { return Of(engine); }
    /// The current Engine's world.
    static PhysicsWorld& Current() { return Of(Engine::Current()); }
    /// The engine's world when it has one.
    static PhysicsWorld* Find(const Engine& engine);
    /// Removes and destroys the engine's world (colliders left in it drop out of physics).
    static void Uninstall(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void PhysicsStep() override;
    void OnSceneUnloaded() override;

    /// Brings every collider's pose and shape, and every teleported body, up to date with the
    /// transforms: the poses of the colliders whose transforms moved since (a dirty list kept as
    /// transforms change), and every collider's own fields (size, centre, trigger flag).
    void SyncTransforms();
    /// The cheaper sync before each controller move: the moved colliders' poses only (a collider's
    /// own field changes wait for the next step or query).
    void SyncPoses();
    /// A watched transform moved: its colliders join the dirty list.
    void PoseChanged(const Transform& t) override;

    void SetIgnoreCollision(Collider* a, Collider* b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b) const;

    std::vector<RaycastHit> BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                       const Quaternion& orientation, float maxDistance, const QueryFilter& filter);
    std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                                      const QueryFilter& filter);
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 const QueryFilter& filter);

    /// Closest collider that blocks `controller` moving its capsule from `from` to `to` (centres).
    bool SweepController(const CharacterController& controller, const Vector3& from, const Vector3& to,
                         RaycastHit& hit);
    /// One collider that may block a controller's move as the move's tests see it: what a
    /// standing controller's next move depends on.
    struct Neighbour {
        std::uint64_t id = 0;
        std::array<float, 16> pose{};
        ColliderShape shape;
        Vector3 lo{0}, hi{0};  ///< its broadphase bounds
        friend bool operator==(const Neighbour&, const Neighbour&) = default;
    };
    /// A collider's shape as last synced into Bullet (what sweeps and contacts use).
    const ColliderShape& SyncedShape(const Collider& c) const;
    /// Gathers once the colliders that may block `controller` while its capsule stays within
    /// `lo` and `hi` (offsets of its centre from `centre`, units): until EndControllerMove, the
    /// controller's sweeps and overlap tests that fit in there pick from that list instead of
    /// walking the broadphase each time. Nothing in the world may move in between.
    void BeginControllerMove(const CharacterController& controller, const Vector3& centre, const Vector3& lo,
                             const Vector3& hi);
    void EndControllerMove() { gatheredFor_ = nullptr; }
    /// The colliders gathered for the controller's current move, in id order; false when there is
    /// no such gather or one of the move's tests had to look beyond it.
    bool GatheredNeighbours(const CharacterController& controller, std::vector<Neighbour>& out) const;
    /// Places the controller's capsule at `centre` and tells how far to push it out of the
    /// colliders that block it and overlap it there (zero when it is free).
    Vector3 ControllerPenetration(CharacterController& controller, const Vector3& centre);
    /// Moves a collider's Bullet object to its transform at once (after a controller move).
    /// Without `poseMayHaveChanged` only its own fields are compared (its transform did not move).
    void SyncCollider(Collider& c, bool poseMayHaveChanged = true);

    std::size_t colliderCount() const { return colliders_.size(); }
    /// Colliders whose transforms moved since their last sync.
    std::size_t movedColliderCount() const { return moved_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t contactPairCount() const { return contacts_.pairCount(); }

    // Registration, used by the components themselves.
    void AddCollider(Collider* c);
    /// Takes a collider out; with `notify` its contact pairs end with Exit calls.
    void RemoveCollider(Collider* c, bool destroyed, bool notify = true);
    void AddBody(Rigidbody* r);
    /// Takes a body out; with `resolve` its colliders become static (or find an outer body).
    void RemoveBody(Rigidbody* r, bool resolve = true);

    /// Whether Bullet should consider a pair at all (broadphase and narrowphase).
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    /// How far apart two colliders may be and still count as touching (units).
    static float ContactReach(const Collider& a, const Collider& b);

private:
    explicit PhysicsWorld(Engine& engine);
    struct Bullet;
    btCollisionWorld& CollisionWorld();
    void ResolveBody(Collider& c);
    void ResolveBodiesUnder(Transform* root);
    void UpdateFlags(Collider& c, bool refresh);
    void RefreshProxy(Collider& c);
    void UpdateAabb(Collider& c);
    void InvalidateBody(Rigidbody& r);
    bool BodyOutOfDate(const Rigidbody& r) const;
    /// The colliders `r` carries, in registration order (triggers included), kept until one
    /// joins, leaves or changes body: every sync asks for each body.
    const std::vector<const Collider*>& CarriedBy(const Rigidbody& r) const;
    void RebuildBody(Rigidbody& r);
    void SyncBody(Rigidbody& r);
    void WriteBackBodies();
    /// Fills the first entries of touching_ with this step's touching pairs; tells how many.
    std::size_t CollectTouching();
    void DetachAll();
    std::vector<Collider*> OverlapShape(const btCollisionShape& shape, const Vector3& center,
                                        const Quaternion& orientation, const QueryFilter& filter,
                                        std::vector<Vector3>* points);
    bool AcceptsQueryHit(const Collider& c, const QueryFilter& filter) const;
    void SyncForQuery(const QueryFilter& filter);
    bool BlocksController(const CharacterController& cc, const Collider& other) const;
    /// The colliders in world bounds [lo, hi] that block the controller, from the move's gather when
    /// that holds them all, else from the broadphase (either order: callers do not depend on it).
    void ControllerCandidates(const CharacterController& cc, const Vector3& lo, const Vector3& hi,
                              std::vector<Collider*>& out);

    std::unique_ptr<Bullet> bt_;
    void FileByLayer(Collider* c);
    void UnfileByLayer(Collider* c);
    /// The colliders on the layers of `mask` when they are few enough that scanning them beats
    /// the broadphase (which holds every part, trigger and wall nearby), else none.
    const std::vector<Collider*>* FewOnLayers(int mask);
    void Watch(Collider* c);
    void Unwatch(Collider* c);
    void SyncMoved();

    std::vector<Collider*> colliders_;  ///< in the Bullet world, registration order
    std::unordered_map<const Transform*, std::vector<Collider*>> onTransform_;  ///< watched transforms' colliders
    std::vector<Collider*> moved_;      ///< colliders whose transforms moved since their last sync
    std::vector<Rigidbody*> bodies_;    ///< enabled dynamic and kinematic bodies, registration order
    std::unordered_set<IdPair, IdPairHash> ignored_;
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> ignoredBy_;  ///< id -> partners
    ContactTracker contacts_;
    std::vector<TouchingPair> touching_;  ///< scratch of each step, kept for the points' storage
    std::vector<Collider*> candidates_;  ///< scratch of the controller's sweeps and overlap tests
    std::array<std::vector<Collider*>, 32> byLayer_;  ///< colliders filed by their object's layer
    std::uint64_t layersFiled_ = 0;     ///< ObjectLayer::changes() when byLayer_ was last checked
    std::vector<Collider*> onLayers_;   ///< scratch of FewOnLayers
    /// A collider of a move's gather, with the broadphase bounds it was found by.
    struct Reachable {
        Collider* collider = nullptr;
        Vector3 lo{0}, hi{0};
    };
    const CharacterController* gatheredFor_ = nullptr;  ///< the controller whose move is gathered
    Vector3 gatheredLo_{0}, gatheredHi_{0};             ///< the world bounds it was gathered for
    bool gatherOutgrown_ = false;                       ///< a test of that move looked beyond them
    std::vector<Reachable> gathered_;
    std::vector<std::pair<Collider*, Vector3>> overlapFound_;  ///< scratch of OverlapShape
    int sceneListener_ = 0;
};

}  // namespace engine
