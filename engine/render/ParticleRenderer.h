#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/QuadBatch.h"

namespace engine {

class Camera;
class ShaderProgram;

/// Draws every live particle system a camera sees: camera-facing (or velocity-stretched)
/// quads built on the CPU, one draw call per system, systems far to near, blended.
class ParticleRenderer {
public:
    ParticleRenderer();
    ~ParticleRenderer();
    struct Result {
        int particles = 0;
        int drawCalls = 0;
    };
    Result Draw(const Camera& camera, const Vector4& fog, const Vector3& fogColor);

private:
    std::unique_ptr<ShaderProgram> program_;
    QuadBatch quads_;
};

}  // namespace engine
