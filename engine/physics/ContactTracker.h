#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

namespace engine {

class CharacterController;
class Collider;
class Component;
class SceneObject;

/// Two instance ids, smaller first: the stable name of a collider pair.
struct IdPair {
    std::uint64_t lo = 0, hi = 0;
    static IdPair Of(std::uint64_t a, std::uint64_t b) { return a < b ? IdPair{a, b} : IdPair{b, a}; }
    friend auto operator<=>(const IdPair&, const IdPair&) = default;
};
struct IdPairHash {
    std::size_t operator()(const IdPair& p) const {
        return std::hash<std::uint64_t>()(p.lo * 0x9E3779B97F4A7C15ull ^ p.hi);
    }
};

/// A pair of colliders that touch in this step; `a` has the smaller instance id and the points'
/// normals point from b towards a.
struct TouchingPair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::vector<ContactPoint> points;
};

/// Turns each step's touching pairs into Enter, Stay and Exit calls on both sides' components.
///
/// - Enter once when a pair starts touching, Stay in every step while it touches (Enter's step
///   included only as Enter), Exit once when it stops. A pair is a trigger pair when either
///   collider is a trigger (OnTrigger*, told the other collider), else a collision pair
///   (OnCollision*, told a Collision).
/// - Receivers: the components of the collider's object, then those of its Rigidbody's object
///   when that is another one, leaving out those whose type keeps every contact hook of
///   Component (they would do nothing); each must be enabled on an active object at the moment
///   of its call. A component added by a callback is told from the next delivery to its side on.
/// - Dispatch is in pair-id order, this step's Exits first. Every call re-checks liveness, so
///   callbacks may destroy, deactivate or disable anything: a pair whose collider stopped taking
///   part earlier in the step gets no more Enter or Stay.
/// - A collider that leaves physics (disabled, deactivated, destroyed) ends its pairs at once:
///   Exit goes to both sides' receivers still enabled and active, told the leaving collider
///   (which may already read as destroyed). So the other side always hears Exit exactly once.
class ContactTracker {
public:
    /// Compares this step's touching pairs (the first `count` entries, any order) with the last
    /// step's and dispatches. Each entry's points are taken; the entry gets storage to reuse.
    void Step(std::vector<TouchingPair>& touching, std::size_t count);
    /// Ends every pair of a collider that leaves physics; without `notify` nobody is told (the
    /// collider is being torn down outside the frame).
    void ColliderLeft(const Collider* c, bool notify = true);
    std::size_t pairCount() const;
    /// Forgets every pair without calls (the world is going away).
    void Clear() { pairs_.clear(); }

private:
    enum class Phase { Enter, Stay, Exit };
    /// Who hears about a pair on one side: that side's components that take contacts, kept
    /// while the components of the collider's object and of its body's object stay the same.
    struct Receivers {
        std::vector<Component*> list;
        const SceneObject* carrier = nullptr;  ///< the body's object when it is another one
        std::uint64_t objectVersion = 0, carrierVersion = 0;
        bool known = false;
    };
    struct PairState {
        IdPair key;
        Ref<Collider> a, b;
        Ref<SceneObject> objectA, objectB;  ///< receivers stay reachable when only the collider went
        Collider* rawA = nullptr;
        Collider* rawB = nullptr;
        const CharacterController* controllerA = nullptr;  ///< the colliders as controllers, for velocities
        const CharacterController* controllerB = nullptr;
        bool trigger = false;
        bool entered = false;  ///< Enter was delivered, so Exit is owed
        bool gone = false;     ///< ended by a collider leaving physics
        std::vector<ContactPoint> points;   ///< as a sees them (normals from b to a)
        std::vector<ContactPoint> pointsB;  ///< as b sees them, made when b is told
        Receivers receivers[2];             ///< a's side, b's side
    };
    void Begin(PairState& s, TouchingPair& t);
    /// A pair that touches again: this step's kind and points.
    static void Renew(PairState& s, TouchingPair& t);
    /// Rebuilds pairs_ from this step's sorted pairs (order_), collecting the parted ones.
    void Merge(std::vector<TouchingPair>& touching);
    void Dispatch(PairState& p, Phase phase);
    void DeliverSide(PairState& p, bool toA, Phase phase);
    static const std::vector<Component*>& ReceiversOf(Receivers& r, const SceneObject& object, const Collider& self);

    std::vector<PairState> pairs_;  ///< sorted by key
    std::vector<PairState> next_, parted_;  ///< scratch of Step, kept for their storage
    std::vector<std::pair<IdPair, std::size_t>> order_;  ///< scratch of Step: this step's keys, sorted
    /// The receivers being told, one run per delivery in progress (a callback may end another
    /// pair, whose Exit is told inside it, or change the components a cached list was made of).
    std::vector<Component*> telling_;
};

}  // namespace engine
