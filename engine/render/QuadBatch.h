#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/GlObject.h"

namespace engine {

class Camera;
class ShaderProgram;

/// Camera-space quads built on the CPU each frame (particles, blob shadows): a vertex array of
/// position, colour and uv, a stream buffer that grows, and a shared index buffer of two
/// triangles per quad. The caller sets program, blending and textures, then draws.
class QuadBatch {
public:
    struct Vertex {
        Vector3 position;
        std::uint8_t color[4];
        Vector2 uv;
    };
    /// Buffers start at room for `minQuads` quads of indices and `minVertexBytes` of vertices.
    QuadBatch(std::size_t minQuads, std::size_t minVertexBytes);

    void Clear() { vertices_.clear(); }
    /// One quad with its corners in order around it, uv (0,0) (1,0) (1,1) (0,1).
    void Add(const Vector3 (&corners)[4], const std::uint8_t (&color)[4]);
    std::size_t quads() const { return vertices_.size() / 4; }

    /// Binds the vertex array and uploads the quads added since Clear.
    void Upload();
    /// Draws what the last Upload sent (the vertex array stays bound).
    void Draw() const;

private:
    GlVertexArray vao_;
    GlBuffer vbo_, ebo_;
    std::size_t minQuads_, minVertexBytes_;
    std::size_t vboCapacity_ = 0, quadCapacity_ = 0, uploaded_ = 0;
    std::vector<Vertex> vertices_;
};

/// Puts the quads' program (the particle shaders) to use with the frame's camera and fog, texture
/// unit 0 for its main texture. Colour, blending and the texture itself stay the caller's.
void UseQuadProgram(ShaderProgram& program, const Camera& camera, const Vector4& fog, const Vector3& fogColor);

}  // namespace engine
