/*
 * Emits, moves and retires particles, and works out the size, colour and position they are drawn
 * with. Play starts the clock; Update then calls Simulate with the frame's time, which moves and
 * removes old particles before adding those due from bursts and the steady rate. Both routes, and
 * direct calls to Emit, end in EmitOne, which picks each particle's starting values at random.
 * Positions and velocities are kept in world or local space according to simulationSpace, so
 * readers should go through WorldPosition.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/InstanceList.h"
#include "engine/render/Material.h"

ENGINE_ENUM(engine::ParticleShape, {{engine::ParticleShape::Cone, "Cone"},
                                    {engine::ParticleShape::Sphere, "Sphere"},
                                    {engine::ParticleShape::Hemisphere, "Hemisphere"},
                                    {engine::ParticleShape::Box, "Box"}});
ENGINE_ENUM(engine::ParticleRenderMode, {{engine::ParticleRenderMode::Billboard, "Billboard"},
                                         {engine::ParticleRenderMode::Stretched, "Stretched"}});
ENGINE_ENUM(engine::ParticleSpace, {{engine::ParticleSpace::World, "World"}, {engine::ParticleSpace::Local, "Local"}});

namespace engine {

ENGINE_RECORD(ParticleBurst) {
    b.Field("time", &ParticleBurst::time).Range(0, 3600);
    b.Field("count", &ParticleBurst::count).Range(0, 100000);
}

ENGINE_COMPONENT(ParticleSystem, Component) {
    b.Field("duration", &ParticleSystem::duration).Range(0, 3600);
    b.Field("looping", &ParticleSystem::looping);
    b.Field("playOnAwake", &ParticleSystem::playOnAwake);
    b.Field("startLifetime", &ParticleSystem::startLifetime).Range(0, 600);
    b.Field("startSpeed", &ParticleSystem::startSpeed).Range(-1000, 1000);
    b.Field("startSize", &ParticleSystem::startSize).Range(0, 1000);
    b.Field("startRotation", &ParticleSystem::startRotation);
    b.Field("angularVelocity", &ParticleSystem::angularVelocity);
    b.Field("startColor", &ParticleSystem::startColor);
    b.Field("startColors", &ParticleSystem::startColors);
    b.Field("gravityModifier", &ParticleSystem::gravityModifier).Range(-100, 100);
    b.Field("drag", &ParticleSystem::drag).Range(0, 100);
    b.Field("maxParticles", &ParticleSystem::maxParticles).Range(0, 100000);
    b.Field("simulationSpace", &ParticleSystem::simulationSpace);
    b.Field("destroyWhenDone", &ParticleSystem::destroyWhenDone);
    b.Field("emissionRate", &ParticleSystem::emissionRate).Range(0, 100000);
    b.Field("bursts", &ParticleSystem::bursts);
    b.Field("shape", &ParticleSystem::shape);
    b.Field("shapeRadius", &ParticleSystem::shapeRadius);
    b.Field("shapeAngle", &ParticleSystem::shapeAngle);
    b.Field("shapeBoxSize", &ParticleSystem::shapeBoxSize);
    b.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    b.Field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart);
    b.Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd);
    b.Field("renderMode", &ParticleSystem::renderMode);
    b.Field("lengthScale", &ParticleSystem::lengthScale);
    b.Field("velocityScale", &ParticleSystem::velocityScale);
    b.Field("material", &ParticleSystem::material);
}

// The shared "particles" stream supplies only the seed; after that each system draws from its own
// generator.
ParticleSystem::ParticleSystem() : rng_(RandomStreams::Get("particles").NextU32()) {
    InstanceList<ParticleSystem>::Add(this);
}
ParticleSystem::~ParticleSystem() { InstanceList<ParticleSystem>::Remove(this); }

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime);
    // This asks for the whole scene object to go, not just this component.
    if (destroyWhenDone && !isAlive()) Destroy(sceneObject());
}

void ParticleSystem::Play() {
    // Calling Play on a running system changes nothing. On a stopped one it rewinds the clock and
    // the bursts but keeps particles that are still alive.
    if (!playing_) {
        time_ = 0;
        emitCarry_ = 0;
        nextBurst_ = 0;
    }
    playing_ = true;
}

// Without `clear`, the living particles carry on until their lifetimes end, since Simulate moves
// them even when stopped.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int n) {
    for (int i = 0; i < n; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // A full system drops the request silently; it is not made up for later.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Vector3 pos(0), dir(0, 0, 1);
    auto unitSphere = [this] {
        // A uniform height and a uniform angle spread points evenly over a sphere's surface. At z
        // = 0.6 the ring's radius is 0.8. The max guards the root against a tiny negative from
        // rounding.
        const float z = rng_.Range(-1.0f, 1.0f), a = rng_.Range(0.0f, 2.0f * math::kPi);
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return Vector3(r * std::cos(a), r * std::sin(a), z);
    };
    switch (shape) {
        case ParticleShape::Cone: {
            // The square root spreads points evenly over the disc; without it they would crowd the
            // centre. A draw of 0.25 lands at half the radius, which encloses a quarter of the
            // area.
            const float a = rng_.Range(0.0f, 2.0f * math::kPi), r = std::sqrt(rng_.Value());
            const Vector2 disc(std::cos(a) * r, std::sin(a) * r);
            pos = Vector3(disc * shapeRadius, 0.0f);
            const float spread = std::tan(shapeAngle * math::kDeg2Rad);
            // The same disc point sets the start and the tilt: the centre flies straight along
            // local z and the rim leaves at shapeAngle. At 45 degrees, a point halfway out tilts
            // by about 27.
            dir = glm::normalize(Vector3(disc * spread, 1.0f));
            break;
        }
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere:
            dir = unitSphere();
            // Mirrors the lower half upwards, so a hemisphere opens along local y, while cones and
            // boxes emit along local z.
            if (shape == ParticleShape::Hemisphere) dir.y = std::abs(dir.y);
            // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius,
            // which holds an eighth of the volume.
            pos = dir * shapeRadius * std::cbrt(rng_.Value());
            break;
        case ParticleShape::Box:
            pos = Vector3(rng_.Range(-0.5f, 0.5f), rng_.Range(-0.5f, 0.5f), rng_.Range(-0.5f, 0.5f)) * shapeBoxSize;
            break;
    }
    Particle p;
    const float speed = rng_.Range(startSpeed.x, startSpeed.y);
    // World particles take the emitter's transform once, at birth, and ignore its later moves.
    // Local ones stay in its frame and follow it.
    if (simulationSpace == ParticleSpace::World) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // The index relies on the integer Range leaving out its upper bound.
    p.color = startColors.empty() ? startColor
                                  : startColors[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(startColors.size())))];
    p.size = rng_.Range(startSize.x, startSize.y);
    p.rotation = rng_.Range(startRotation.x, startRotation.y);
    p.angularVelocity = rng_.Range(angularVelocity.x, angularVelocity.y);
    p.age = 0;
    // CurrentSize and CurrentColor divide by the lifetime, so it must not be zero.
    p.lifetime = std::max(1e-3f, rng_.Range(startLifetime.x, startLifetime.y));
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Age and move the living first, so that particles born this step start at their origin.
    const Vector3 gravity = ProjectSettings::Get().gravity * gravityModifier;
    // With drag 2 and a step of 0.1, 0.8 of the velocity is kept. The clamp stops strong drag or a
    // long step from reversing the motion.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * keep + gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    // Removing at age >= lifetime keeps age / lifetime below 1 for everything that is drawn.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;
    const float before = time_;
    time_ += dt;
    // Bursts must be listed by rising time, as the loop stops at the first one not yet due. One
    // listed after a later burst is passed over unfired, unless this step began at time zero.
    for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_; ++nextBurst_)
        if (bursts[nextBurst_].time >= before || before == 0.0f) Emit(bursts[nextBurst_].count);
    // The fraction is carried over so that low rates still emit: 10 per second at steps of 0.016
    // adds 0.16 a step, and the seventh step reaches 1.12, emits one and keeps 0.12.
    emitCarry_ += emissionRate * dt;
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    if (time_ >= duration) {
        if (looping) {
            // Keeps the overshoot so loops do not drift: 5.01 with a duration of 5 restarts at
            // 0.01. The floor avoids fmod by zero.
            time_ = std::fmod(time_, std::max(duration, 1e-3f));
            nextBurst_ = 0;
            // Bursts inside the overshoot must fire now, because the next step would take them for
            // past ones. Advancing nextBurst_ keeps them from firing twice.
            for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_; ++nextBurst_) Emit(bursts[nextBurst_].count);
        } else {
            playing_ = false;
        }
    }
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    // A factor on the starting size: with sizeOverLifetime (1, 0) a particle is at half size
    // halfway through its life.
    return p.size * math::LerpUnclamped(sizeOverLifetime.x, sizeOverLifetime.y, p.age / p.lifetime);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    const Color k = Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, p.age / p.lifetime);
    // The lifetime colour multiplies the birth colour channel by channel, so white leaves it
    // unchanged and a falling alpha fades it out.
    return {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSpace::World ? p.position : transform()->TransformPoint(p.position);
}

}  // namespace engine
