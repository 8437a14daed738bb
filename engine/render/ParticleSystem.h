#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"

namespace engine {

class Material;

enum class ParticleShape { Cone, Sphere, Hemisphere, Box };
enum class ParticleRenderMode { Billboard, Stretched };
enum class ParticleSpace { World, Local };

/// A burst of `count` particles `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};

/// CPU particles, simulated in the logic frame and drawn as camera-facing quads. Enough for a
/// smoke puff (one burst, growing and fading), speed lines (stretched, continuous) and confetti
/// (many colours, spinning, falling). Ranges are [min, max] picked at random per particle.
class ParticleSystem : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // Main
    float duration = 5.0f;                  ///< seconds of one cycle
    bool looping = true;
    bool playOnAwake = true;
    Vector2 startLifetime{1.0f, 1.0f};      ///< seconds
    Vector2 startSpeed{5.0f, 5.0f};         ///< units per second
    Vector2 startSize{1.0f, 1.0f};          ///< units
    Vector2 startRotation{0.0f, 0.0f};      ///< degrees
    Vector2 angularVelocity{0.0f, 0.0f};    ///< degrees per second
    Color startColor{1, 1, 1, 1};
    std::vector<Color> startColors;         ///< when set, each particle takes one of these at random
    float gravityModifier = 0.0f;           ///< times the project's gravity
    float drag = 0.0f;                      ///< fraction of speed lost per second
    int maxParticles = 1000;
    ParticleSpace simulationSpace = ParticleSpace::World;
    bool destroyWhenDone = false;           ///< destroy the object once stopped and empty (one-shot effects)
    // Emission
    float emissionRate = 10.0f;             ///< particles per second while playing
    std::vector<ParticleBurst> bursts;
    // Shape (in the object's frame; cones and boxes emit along +z)
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.0f;
    float shapeAngle = 25.0f;               ///< degrees, cone only
    Vector3 shapeBoxSize{1, 1, 1};
    // Over the lifetime (linear from start to end)
    Vector2 sizeOverLifetime{1.0f, 1.0f};   ///< size multiplier at birth and at death
    Color colorOverLifetimeStart{1, 1, 1, 1};  ///< multiplies the start colour at birth...
    Color colorOverLifetimeEnd{1, 1, 1, 1};    ///< ...and at death
    // Drawing
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 1.0f;               ///< stretched: length = size * lengthScale + speed * velocityScale
    float velocityScale = 0.0f;
    std::shared_ptr<Material> material;     ///< null: a soft round Particle material

    struct Particle {
        Vector3 position;  ///< world (or local with simulationSpace Local)
        Vector3 velocity;
        Color color;
        float size, rotation, angularVelocity, age, lifetime;
    };

    void Play();
    /// Stops emitting; particles alive keep going unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    /// Emits n particles at once, playing or not.
    void Emit(int n);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Size and colour of a particle now (with the over-lifetime factors).
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;
    /// World position of a particle.
    Vector3 WorldPosition(const Particle& p) const;

    /// Advances by dt seconds: emission, motion, ageing. Update calls it with the frame time.
    void Simulate(float dt);

    void Awake() override;
    void Update() override;

private:
    void EmitOne();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    std::size_t nextBurst_ = 0;
    Rng rng_;
};

}  // namespace engine
