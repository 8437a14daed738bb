/*
 * Works out bounding boxes and keeps a triangle mesh's GL copy in step with its CPU arrays.
 * Callers fill the vertices and indices, may turn the triangles to match their normals, then call
 * Changed, which measures the box and empties the GL handles. The next Bind finds no vertex array
 * and uploads both arrays; later calls only bind it. Bind never compares the arrays with what was
 * uploaded, so an edit without Changed leaves the old picture and the old bounds in use.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cfloat>
#include <utility>

#include "engine/render/RenderLayout.h"

namespace engine {

// The centre goes through the whole matrix, the half sizes only through the absolute values of its
// 3x3 part, which gives the same box as transforming all eight corners. A cube with half sizes of
// 1 turned 45 degrees about z gets about (1.41, 1.41, 1). The w of the result is dropped, so the
// matrix must be affine.
Bounds Bounds::Transformed(const Matrix4& m) const {
    const Vector3 c = Vector3(m * Vector4(center(), 1.0f));
    const Vector3 e = extents();
    Vector3 out{0, 0, 0};
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < 3; ++k) out[axis] += std::abs(m[k][axis]) * e[k];
    return {c - out, c + out};
}

// A default Bounds is a point at the origin, not an empty box, so a union has to start from its
// first real box or it will take in the origin too.
void Bounds::Encapsulate(const Bounds& b) {
    min = glm::min(min, b.min);
    max = glm::max(max, b.max);
}

void Mesh::Changed() {
    Vector3 lo(FLT_MAX), hi(-FLT_MAX);
    for (const Vertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // Without vertices, lo and hi would still be an inside-out box of huge numbers, so an empty
    // mesh gets the zero box.
    bounds_ = vertices.empty() ? Bounds{} : Bounds{lo, hi};
    vao_ = GlVertexArray();
    vbo_ = GlBuffer();
    ebo_ = GlBuffer();
}

void Mesh::OrientTrianglesToNormals() {
    // Swapping two indices reverses the cross product's sign. A dot product of exactly zero leaves
    // the triangle alone, and one or two leftover indices at the end are ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vertex& a = vertices[indices[i]];
        const Vertex& b = vertices[indices[i + 1]];
        const Vertex& c = vertices[indices[i + 2]];
        const Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) std::swap(indices[i + 1], indices[i + 2]);
    }
}

void Mesh::Bind() {
    if (vao_) {
        glBindVertexArray(vao_.get());
        return;
    }
    vao_ = GlVertexArray(gl::NewVertexArray());
    vbo_ = GlBuffer(gl::NewBuffer());
    ebo_ = GlBuffer(gl::NewBuffer());
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this element buffer binding, so it has to be made while vao_ is
    // bound; that is why the early return above needs no buffer calls.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(attrib::kPosition);
    // Each attribute pointer captures the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so vbo_ must still be bound here.
    glVertexAttribPointer(attrib::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(attrib::kNormal);
    glVertexAttribPointer(attrib::kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(attrib::kUv);
    glVertexAttribPointer(attrib::kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

}  // namespace engine
