#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

Vector3 ColliderVelocity(const Collider& c, const CharacterController* asController) {
    if (Rigidbody* r = c.attachedRigidbody()) return r->velocity();
    if (asController) return asController->velocity();
    return Vector3(0);
}

}  // namespace

std::size_t ContactTracker::pairCount() const {
    return static_cast<std::size_t>(std::count_if(pairs_.begin(), pairs_.end(), [](auto& p) { return !p.gone; }));
}

void ContactTracker::Begin(PairState& s, TouchingPair& t) {
    s = PairState{};
    s.key = IdPair::Of(t.a->GetInstanceID(), t.b->GetInstanceID());
    s.a = t.a;
    s.b = t.b;
    s.objectA = t.a->sceneObject();
    s.objectB = t.b->sceneObject();
    s.rawA = t.a;
    s.rawB = t.b;
    s.controllerA = dynamic_cast<const CharacterController*>(t.a);
    s.controllerB = dynamic_cast<const CharacterController*>(t.b);
}

void ContactTracker::Step(std::vector<TouchingPair>& touching, std::size_t count) {
    order_.clear();
    for (std::size_t i = 0; i < count; ++i)
        order_.emplace_back(IdPair::Of(touching[i].a->GetInstanceID(), touching[i].b->GetInstanceID()), i);
    std::sort(order_.begin(), order_.end());

    // Most steps touch the same pairs as the last one: they stay where they are.
    bool same = order_.size() == pairs_.size();
    for (std::size_t i = 0; same && i < order_.size(); ++i) same = order_[i].first == pairs_[i].key && !pairs_[i].gone;
    if (same) {
        for (std::size_t i = 0; i < order_.size(); ++i) Renew(pairs_[i], touching[order_[i].second]);
    } else {
        Merge(touching);
    }
    for (auto& p : parted_) Dispatch(p, Phase::Exit);
    parted_.clear();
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

void ContactTracker::Renew(PairState& s, TouchingPair& t) {
    s.trigger = t.a->IsTriggerShape() || t.b->IsTriggerShape();
    s.points.swap(t.points);
}

void ContactTracker::Merge(std::vector<TouchingPair>& touching) {
    // A pair that goes on keeps its state (and its receivers), the ones that parted are
    // collected. Only the points are new.
    next_.clear();
    parted_.clear();
    auto old = pairs_.begin();
    for (const auto& [key, index] : order_) {
        TouchingPair& t = touching[index];
        while (old != pairs_.end() && old->key < key) {
            if (!old->gone && old->entered) parted_.push_back(std::move(*old));
            ++old;
        }
        if (old != pairs_.end() && old->key == key && !old->gone) next_.push_back(std::move(*old));
        else Begin(next_.emplace_back(), t);
        if (old != pairs_.end() && old->key == key) ++old;
        Renew(next_.back(), t);
    }
    for (; old != pairs_.end(); ++old)
        if (!old->gone && old->entered) parted_.push_back(std::move(*old));
    pairs_.swap(next_);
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

const std::vector<Component*>& ContactTracker::ReceiversOf(Receivers& r, const SceneObject& object, const Collider& self) {
    const Rigidbody* body = self.attachedRigidbody();
    const SceneObject* carrier = body && body->sceneObject() != &object ? body->sceneObject() : nullptr;
    // Versions are never reused, so equal versions mean the same components on the same objects.
    const std::uint64_t objectVersion = object.componentsVersion();
    const std::uint64_t carrierVersion = carrier ? carrier->componentsVersion() : 0;
    if (r.known && r.objectVersion == objectVersion && r.carrier == carrier && r.carrierVersion == carrierVersion)
        return r.list;
    r.list.clear();
    for (const SceneObject* o : {&object, carrier}) {
        if (!o) continue;
        for (auto& c : o->components())
            if (c->wantsContacts() && !c->IsDestroyed()) r.list.push_back(c.get());
    }
    r.carrier = carrier;
    r.objectVersion = objectVersion;
    r.carrierVersion = carrierVersion;
    r.known = true;
    return r.list;
}

void ContactTracker::DeliverSide(PairState& p, bool toA, Phase phase) {
    SceneObject* object = (toA ? p.objectA : p.objectB).Get();
    if (!object) return;  // destroyed: its components hear nothing more
    // Raw colliders are still allocated here: they are freed only after leaving (which marks the pair gone).
    Collider* self = toA ? p.rawA : p.rawB;
    Collider* other = toA ? p.rawB : p.rawA;
    const std::vector<Component*>& receivers = ReceiversOf(p.receivers[toA ? 0 : 1], *object, *self);
    if (receivers.empty()) return;
    // Told from a copy: a callback may change the components the list was made of, or end
    // another pair, whose Exit is told inside this one. Components are freed only at the end of
    // the frame, so the copy's pointers stay good while it is walked. A few fit on the stack.
    constexpr std::size_t kOnStack = 4;
    Component* onStack[kOnStack];
    const std::size_t count = receivers.size();
    const std::size_t from = telling_.size();
    const bool spilled = count > kOnStack;
    if (spilled) telling_.insert(telling_.end(), receivers.begin(), receivers.end());
    else std::copy(receivers.begin(), receivers.end(), onStack);
    struct Unwind {
        std::vector<Component*>& v;
        std::size_t size;
        ~Unwind() { v.resize(size); }
    } unwind{telling_, from};

    Collision collision;
    std::vector<ContactPoint>* points = nullptr;  // lent to the Collision while it is told
    if (!p.trigger) {
        collision.collider = other;
        collision.thisCollider = self;
        collision.rigidbody = other->attachedRigidbody();
        collision.relativeVelocity = ColliderVelocity(*other, toA ? p.controllerB : p.controllerA) -
                                     ColliderVelocity(*self, toA ? p.controllerA : p.controllerB);
        if (phase != Phase::Exit) {
            points = toA ? &p.points : &p.pointsB;
            if (!toA) {
                p.pointsB.assign(p.points.begin(), p.points.end());
                for (auto& cp : p.pointsB) {
                    cp.point += cp.normal * cp.separation;  // the point on a's surface
                    cp.normal = -cp.normal;
                }
            }
            collision.contacts.swap(*points);
        }
    }
    struct Return {
        Collision& collision;
        std::vector<ContactPoint>* points;
        ~Return() {
            if (points) points->swap(collision.contacts);
        }
    } giveBack{collision, points};

    for (std::size_t i = 0; i < count; ++i) {
        Component* c = spilled ? telling_[from + i] : onStack[i];
        if (!c->isActiveAndEnabled()) continue;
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
