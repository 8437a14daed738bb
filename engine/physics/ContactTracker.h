#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

namespace engine {

class Collider;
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
///   when that is another one; each must be enabled on an active object at the moment of its call.
/// - Dispatch is in pair-id order, this step's Exits first. Every call re-checks liveness, so
///   callbacks may destroy, deactivate or disable anything: a pair whose collider stopped taking
///   part earlier in the step gets no more Enter or Stay.
/// - A collider that leaves physics (disabled, deactivated, destroyed) ends its pairs at once:
///   Exit goes to both sides' receivers still enabled and active, told the leaving collider
///   (which may already read as destroyed). So the other side always hears Exit exactly once.
class ContactTracker {
public:
    /// Compares this step's touching pairs (any order) with the last step's and dispatches.
    void Step(std::vector<TouchingPair> touching);
    /// Ends every pair of a collider that leaves physics; without `notify` nobody is told (the
    /// collider is being torn down outside the frame).
    void ColliderLeft(const Collider* c, bool notify = true);
    std::size_t pairCount() const;
    /// Forgets every pair without calls (the world is going away).
    void Clear() { pairs_.clear(); }

private:
    enum class Phase { Enter, Stay, Exit };
    struct PairState {
        IdPair key;
        Ref<Collider> a, b;
        Ref<SceneObject> objectA, objectB;  ///< receivers stay reachable when only the collider went
        Collider* rawA = nullptr;
        Collider* rawB = nullptr;
        bool trigger = false;
        bool entered = false;  ///< Enter was delivered, so Exit is owed
        bool gone = false;     ///< ended by a collider leaving physics
        std::vector<ContactPoint> points;
    };
    void Dispatch(PairState& p, Phase phase);
    void DeliverSide(const PairState& p, bool toA, Phase phase);

    std::vector<PairState> pairs_;  ///< sorted by key
};

}  // namespace engine
