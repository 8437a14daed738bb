#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/GlObject.h"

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
    struct QuadVertex {
        Vector3 position;
        std::uint8_t color[4];
        Vector2 uv;
    };
    std::unique_ptr<ShaderProgram> program_;
    GlVertexArray vao_;
    GlBuffer vbo_, ebo_;
    std::size_t vboCapacity_ = 0;
    std::size_t quadCapacity_ = 0;
    std::vector<QuadVertex> vertices_;
};

}  // namespace engine
