#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/GlObject.h"

namespace engine {

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

/// Axis-aligned box.
struct Bounds {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 extents() const { return (max - min) * 0.5f; }
    /// The box around this one after a transform.
    Bounds Transformed(const Matrix4& m) const;
    void Encapsulate(const Bounds& b);
};

/// Triangle mesh: vertices and indices on the CPU, uploaded to GL on first draw. Front faces have
/// their vertices in the order that makes cross(b - a, c - a) point out of the surface.
class Mesh {
public:
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    Bounds bounds() const { return bounds_; }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    /// Recomputes the bounds and drops the GL copy (after the arrays changed).
    void Changed();
    /// Binds the vertex array, uploading on first use. Needs a current GL context.
    void Bind();
    /// Turns every triangle so that its face agrees with its vertex normals (generators stay simple).
    void OrientTrianglesToNormals();

private:
    Bounds bounds_;
    GlVertexArray vao_;
    GlBuffer vbo_, ebo_;
};

}  // namespace engine
