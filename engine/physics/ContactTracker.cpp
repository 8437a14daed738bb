#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

Vector3 ColliderVelocity(const Collider& c) {
    if (Rigidbody* r = c.attachedRigidbody()) return r->velocity();
    if (auto* cc = dynamic_cast<const CharacterController*>(&c)) return cc->velocity();
    return Vector3(0);
}

// Targets are gathered first: a callback may add or remove components on the same object.
void CollectReceivers(SceneObject* o, const Collider& self, std::vector<Ref<Component>>& out) {
    out.clear();
    Rigidbody* r = self.attachedRigidbody();
    SceneObject* carrier = r && r->sceneObject() != o ? r->sceneObject() : nullptr;
    // One allocation: a racer's object has a dozen components, and every pair calls this twice a step.
    out.reserve(o->components().size() + (carrier ? carrier->components().size() : 0));
    for (auto& c : o->components()) out.emplace_back(c.get());
    if (carrier)
        for (auto& c : carrier->components()) out.emplace_back(c.get());
}

}  // namespace

std::size_t ContactTracker::pairCount() const {
    return static_cast<std::size_t>(std::count_if(pairs_.begin(), pairs_.end(), [](auto& p) { return !p.gone; }));
}

void ContactTracker::Step(std::vector<TouchingPair> touching) {
    std::vector<PairState> next;
    next.reserve(touching.size());
    for (auto& t : touching) {
        PairState s;
        s.key = IdPair::Of(t.a->GetInstanceID(), t.b->GetInstanceID());
        s.a = t.a;
        s.b = t.b;
        s.objectA = t.a->sceneObject();
        s.objectB = t.b->sceneObject();
        s.rawA = t.a;
        s.rawB = t.b;
        s.trigger = t.a->IsTriggerShape() || t.b->IsTriggerShape();
        s.points = std::move(t.points);
        next.push_back(std::move(s));
    }
    std::sort(next.begin(), next.end(), [](const PairState& x, const PairState& y) { return x.key < y.key; });

    // Merge with the last step: carry `entered`, and collect the pairs that parted.
    std::vector<PairState> parted;
    auto old = pairs_.begin();
    for (auto& s : next) {
        while (old != pairs_.end() && old->key < s.key) {
            if (!old->gone && old->entered) parted.push_back(std::move(*old));
            ++old;
        }
        if (old != pairs_.end() && old->key == s.key) {
            s.entered = old->entered && !old->gone;
            ++old;
        }
    }
    for (; old != pairs_.end(); ++old)
        if (!old->gone && old->entered) parted.push_back(std::move(*old));
    pairs_ = std::move(next);

    for (auto& p : parted) Dispatch(p, Phase::Exit);
    // Indices stay valid: callbacks only mark pairs (ColliderLeft), nothing is added here.
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        PairState& p = pairs_[i];
        if (p.gone) continue;
        if (!p.a || !p.b || !p.rawA->participating() || !p.rawB->participating()) continue;
        const bool enter = !p.entered;
        p.entered = true;
        Dispatch(p, enter ? Phase::Enter : Phase::Stay);
    }
}

void ContactTracker::ColliderLeft(const Collider* c, bool notify) {
    const std::uint64_t id = c->GetInstanceID();
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        PairState& p = pairs_[i];
        if (p.gone || (p.key.lo != id && p.key.hi != id)) continue;
        p.gone = true;
        if (p.entered && notify) Dispatch(p, Phase::Exit);
    }
}

void ContactTracker::Dispatch(PairState& p, Phase phase) {
    DeliverSide(p, true, phase);
    if (phase != Phase::Exit && (!p.a || !p.b || p.gone || !p.rawA->participating() || !p.rawB->participating()))
        return;
    DeliverSide(p, false, phase);
}

void ContactTracker::DeliverSide(const PairState& p, bool toA, Phase phase) {
    SceneObject* object = (toA ? p.objectA : p.objectB).Get();
    if (!object) return;  // destroyed: its components hear nothing more
    // Raw colliders are still allocated here: they are freed only after leaving (which marks the pair gone).
    Collider* self = toA ? p.rawA : p.rawB;
    Collider* other = toA ? p.rawB : p.rawA;
    std::vector<Ref<Component>> receivers;
    CollectReceivers(object, *self, receivers);

    Collision collision;
    if (!p.trigger) {
        collision.collider = other;
        collision.thisCollider = self;
        collision.rigidbody = other->attachedRigidbody();
        collision.relativeVelocity = ColliderVelocity(*other) - ColliderVelocity(*self);
        if (phase != Phase::Exit) {
            collision.contacts = p.points;
            if (!toA)
                for (auto& cp : collision.contacts) {
                    cp.point += cp.normal * cp.separation;  // the point on a's surface
                    cp.normal = -cp.normal;
                }
        }
    }
    for (auto& r : receivers) {
        Component* c = r.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (p.trigger) {
            if (phase == Phase::Enter) c->OnTriggerEnter(other);
            else if (phase == Phase::Stay) c->OnTriggerStay(other);
            else c->OnTriggerExit(other);
        } else {
            if (phase == Phase::Enter) c->OnCollisionEnter(collision);
            else if (phase == Phase::Stay) c->OnCollisionStay(collision);
            else c->OnCollisionExit(collision);
        }
        // Once the pair stops taking part, the remaining receivers get no Enter or Stay.
        if (phase != Phase::Exit && (p.gone || !p.a || !p.b || !p.rawA->participating() || !p.rawB->participating()))
            return;
    }
}

}  // namespace engine
