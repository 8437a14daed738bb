#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_COMPONENT(CharacterController, Collider) {
    b.Field("height", &CharacterController::height).Range(0, 100);
    b.Field("radius", &CharacterController::radius).Range(0, 50);
    b.Field("center", &CharacterController::center).Range(-100, 100);
    b.Field("skinWidth", &CharacterController::skinWidth).Range(0, 1);
    b.Field("stepOffset", &CharacterController::stepOffset).Range(0, 10);
    b.Field("slopeLimit", &CharacterController::slopeLimit).Range(0, 90);
    b.Field("minMoveDistance", &CharacterController::minMoveDistance).Range(0, 1);
}

namespace {
constexpr int kMaxSlides = 4;           // a corner takes two; more only trembles
constexpr float kMinMotion = 1e-5f;     // shorter remainders are dropped (units)
constexpr int kDepenetrationRounds = 4;
constexpr float kReachSlack = 0.01f;    // a move's gather reaches this much beyond its passes (units)
}  // namespace

ColliderShape CharacterController::ShapeFor(const Vector3& absScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.direction = 1;
    s.radius = std::fabs(radius) * std::max(absScale.x, absScale.z);
    s.height = std::fabs(height) * absScale.y;
    return s;
}

void CharacterController::OnEnable() {
    Collider::OnEnable();
    standing_.valid = false;
}

void CharacterController::OnDisable() {
    Collider::OnDisable();
    grounded_ = false;
    standing_.valid = false;
}

float CharacterController::WalkableNormalY() const {
    return std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * math::kDeg2Rad) - 1e-4f;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    PhysicsWorld* w = world();
    if (!participating() || !w) {
        if (!warnedInactive_) Log::Warning("CharacterController.Move called on an inactive controller (\"{}\")", name());
        warnedInactive_ = true;
        return CollisionFlags::None;
    }
    if (glm::length(motion) < minMoveDistance) {
        velocity_ = Vector3(0);
        return flags_;
    }
    w->SyncPoses();
    const Vector3 start = transform()->TransformPoint(center);

    // Up (jump and step lift), across, then down (fall and undoing the lift), each sliding.
    const float up = std::max(motion.y, 0.0f);
    const float down = std::max(-motion.y, 0.0f);
    const Vector3 across(motion.x, 0, motion.z);
    const bool stepping = grounded_ && stepOffset > 0 && glm::length(across) > kMinMotion;
    {
        // Where the passes usually take the centre: up, then across (a ramp lifts it, a slide
        // only shortens what is left), then down, each sweep looking a skin further. The
        // broadphase is asked once for all of that; a test outside it (after a push, or a slide
        // down a steep face) asks again.
        const float lift = up + (stepping ? stepOffset : 0.0f);
        const float side = glm::length(across);
        const float fall = (stepping ? stepOffset : 0.0f) + down;
        const float reach = skinWidth + kReachSlack;
        w->BeginControllerMove(*this, start, Vector3(-side - reach, -fall - reach, -side - reach),
                               Vector3(side + reach, lift + side + reach, side + reach));
    }
    if (ReplayStanding(*w, motion, start)) return flags_;
    const ColliderShape swept = w->SyncedShape(*this);  // the sync after the move may replace it
    Vector3 pos = start;
    std::vector<PendingHit> hits = std::move(hits_);  // reused move after move; a nested move makes its own
    hits.clear();
    flags_ = CollisionFlags::None;
    Depenetrate(pos);
    const float before = pos.y;
    SweepVertical(pos, up + (stepping ? stepOffset : 0.0f), hits);
    const float lifted = std::max(0.0f, pos.y - before - up);
    // Ground contacts above a step's height are edges to stop at, not ramps to climb.
    const float feet = start.y - ShapeFor(glm::abs(transform()->lossyScale())).height * 0.5f;
    const float walkable = WalkableNormalY();
    SlideMove(pos, across, Pass::Side, hits, feet + stepOffset + skinWidth, walkable);
    SlideMove(pos, Vector3(0, -(lifted + down), 0), Pass::Down, hits, 0, walkable);

    const Vector3 displacement = pos - start;
    // Standing still under a plain fall (an idle racer on the ground): remember how it ended and
    // among which colliders, unless a push took the move beyond what was gathered.
    standing_.valid = displacement == Vector3(0) && motion.x == 0 && motion.z == 0 && motion.y < 0 &&
                      w->GatheredNeighbours(*this, standing_.neighbours);
    w->EndControllerMove();
    transform()->SetPosition(transform()->position() + displacement);
    w->SyncCollider(*this);
    velocity_ = Time::deltaTime > 0 ? displacement / Time::deltaTime : Vector3(0);
    grounded_ = HasFlag(flags_, CollisionFlags::Below);
    if (standing_.valid) {
        standing_.motion = motion;
        standing_.start = start;
        standing_.poseVersion = transform()->poseVersion();
        standing_.fields = SweepFields();
        standing_.shape = swept;
        standing_.hits = hits;
        standing_.flags = flags_;
    }
    DispatchHits(hits);
    hits.clear();
    hits_ = std::move(hits);
    return flags_;
}

bool CharacterController::ReplayStanding(PhysicsWorld& w, const Vector3& motion, const Vector3& start) {
    // The sweeps use the shape as last synced, which may lag its fields until the next step.
    if (!standing_.valid || motion != standing_.motion || start != standing_.start ||
        transform()->poseVersion() != standing_.poseVersion || SweepFields() != standing_.fields ||
        !(w.SyncedShape(*this) == standing_.shape))
        return false;
    // The same move among the same colliders, gathered for the same reach.
    if (!w.GatheredNeighbours(*this, scratch_) || scratch_ != standing_.neighbours) return false;
    // The sweeps would find what they found last time: the same flags, no motion, the same hits.
    w.EndControllerMove();
    flags_ = standing_.flags;
    transform()->SetPosition(transform()->position() + Vector3(0));
    w.SyncCollider(*this);
    standing_.poseVersion = transform()->poseVersion();
    velocity_ = Vector3(0);
    grounded_ = HasFlag(flags_, CollisionFlags::Below);
    std::vector<PendingHit> hits = std::move(hits_);  // a copy: a hit may move it again
    hits.assign(standing_.hits.begin(), standing_.hits.end());
    DispatchHits(hits);
    hits.clear();
    hits_ = std::move(hits);
    return true;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = Time::deltaTime;
    fallSpeed_ = (grounded_ ? 0.0f : fallSpeed_) + ProjectSettings::Get().gravity.y * dt;
    Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (grounded_) fallSpeed_ = 0;
    return grounded_;
}

void CharacterController::Depenetrate(Vector3& pos) {
    for (int i = 0; i < kDepenetrationRounds; ++i) {
        const Vector3 push = world()->ControllerPenetration(*this, pos);
        if (glm::length(push) < kMinMotion) break;
        pos += push;
        if (push.y > 0) flags_ = flags_ | CollisionFlags::Below;
    }
}

void CharacterController::SweepVertical(Vector3& pos, float distance, std::vector<PendingHit>& hits) {
    if (distance <= kMinMotion) return;
    const Vector3 dir(0, 1, 0);
    RaycastHit hit;
    if (!world()->SweepController(*this, pos, pos + dir * (distance + skinWidth), hit)) {
        pos += dir * distance;
        return;
    }
    pos += dir * std::clamp(hit.distance - skinWidth, 0.0f, distance);
    flags_ = flags_ | CollisionFlags::Above;
    hits.push_back({hit.collider, {this, hit.collider, hit.point, hit.normal, dir, distance}});
}

void CharacterController::SlideMove(Vector3& pos, Vector3 motion, Pass pass, std::vector<PendingHit>& hits,
                                    float climbableTop, float walkable) {
    const Vector3 original = motion;
    for (int i = 0; i < kMaxSlides; ++i) {
        const float len = glm::length(motion);
        if (len < kMinMotion) return;
        const Vector3 dir = motion / len;
        RaycastHit hit;
        if (!world()->SweepController(*this, pos, pos + dir * (len + skinWidth), hit)) {
            pos += motion;
            return;
        }
        // Stop skinWidth short of the surface along its normal, not along the move (a slanted
        // approach would creep closer every frame).
        const float approach = std::max(-glm::dot(dir, hit.normal), 0.05f);
        const float travel = std::clamp(hit.distance - skinWidth / approach, 0.0f, len);
        pos += dir * travel;
        hits.push_back({hit.collider, {this, hit.collider, hit.point, hit.normal, dir, len}});
        Vector3 rest = dir * (len - travel);
        const Vector3 n = hit.normal;
        if (pass == Pass::Down) {
            if (n.y > 0) flags_ = flags_ | CollisionFlags::Below;
            if (n.y >= walkable) return;  // standing
            rest -= n * glm::dot(rest, n);  // too steep: slide down along it
        } else if (n.y >= walkable && hit.point.y <= climbableTop) {
            flags_ = flags_ | CollisionFlags::Below;
            rest -= n * glm::dot(rest, n);  // a ramp: follow it up
        } else {
            flags_ = flags_ | CollisionFlags::Sides;
            // Walls and steep slopes block sideways only: never climb them.
            Vector3 wall(n.x, 0, n.z);
            const float wl = glm::length(wall);
            wall = wl > 1e-4f ? wall / wl : n;
            rest -= wall * glm::dot(rest, wall);
        }
        if (glm::dot(rest, original) <= 0) return;  // would turn back in a corner
        motion = rest;
    }
}

void CharacterController::DispatchHits(const std::vector<PendingHit>& hits) {
    if (hits.empty()) return;
    // The receivers as they were before the first call: a hit may add or destroy components.
    // Destroyed objects stay in memory until the frame ends, so plain pointers hold that long.
    std::vector<Component*> receivers = std::move(receivers_);  // a nested move makes its own
    receivers.clear();
    for (auto& c : sceneObject()->components()) receivers.push_back(c.get());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const PendingHit& h = hits[i];
        // Each collider is told once, at its first hit (an earlier hit on it was told, or it was
        // already destroyed then and still is).
        if (!h.collider) continue;
        const Collider* c = h.hit.collider;
        if (std::any_of(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(i),
                        [c](const PendingHit& e) { return e.hit.collider == c; }))
            continue;
        for (Component* r : receivers) {
            if (!h.collider) break;  // a receiver destroyed it
            if (r->isActiveAndEnabled()) r->OnControllerColliderHit(h.hit);  // false once destroyed
        }
    }
    receivers.clear();
    receivers_ = std::move(receivers);
}

}  // namespace engine
