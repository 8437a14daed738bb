/*
 * Collects quads on the CPU, streams them to GL buffers and draws them in one indexed call. Add
 * appends four vertices, Upload sends them and records the count, and Draw uses that count. Draw
 * binds nothing itself: it relies on the vertex array Upload leaves bound and on a program such as
 * the one UseQuadProgram sets up.
 */
#include "engine/render/QuadBatch.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

QuadBatch::QuadBatch(std::size_t minQuads, std::size_t minVertexBytes)
    : vao_(gl::NewVertexArray()), vbo_(gl::NewBuffer()), ebo_(gl::NewBuffer()), minQuads_(minQuads),
      minVertexBytes_(minVertexBytes) {
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // The vertex array remembers this binding, so it must be made while the array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_.get());
    glBindVertexArray(0);
}

// Corners go in order around the quad, since the index pattern splits it along the line from
// corner 0 to corner 2.
void QuadBatch::Add(const Vector3 (&corners)[4], const std::uint8_t (&color)[4]) {
    static constexpr Vector2 kUvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Vertex v{{}, {color[0], color[1], color[2], color[3]}, {}};
    for (int k = 0; k < 4; ++k) {
        v.position = corners[k];
        v.uv = kUvs[k];
        vertices_.push_back(v);
    }
}

void QuadBatch::Upload() {
    glBindVertexArray(vao_.get());
    const std::size_t n = quads();
    if (n > quadCapacity_) {
        // Indices don't depend on the quads' contents, so they are rebuilt only on growth, with
        // double the room needed. Quad 1 gets 4, 5, 6, 4, 6, 7.
        quadCapacity_ = std::max(n * 2, minQuads_);
        std::vector<std::uint32_t> idx;
        idx.reserve(quadCapacity_ * 6);
        for (std::uint32_t i = 0; i < quadCapacity_; ++i)
            idx.insert(idx.end(), {i * 4, i * 4 + 1, i * 4 + 2, i * 4, i * 4 + 2, i * 4 + 3});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > vboCapacity_) vboCapacity_ = std::max(bytes * 2, minVertexBytes_);
    // Orphaned each time, so the driver need not wait for the previous draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    // Quads added after this point wait for the next Upload.
    uploaded_ = n;
}

void QuadBatch::Draw() const {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(uploaded_ * 6), GL_UNSIGNED_INT, nullptr);
}

void UseQuadProgram(ShaderProgram& program, const Camera& camera, const Vector4& fog, const Vector3& fogColor) {
    // Must come first, because glUniform calls act on the program in use.
    program.Use();
    const Matrix4 vp = camera.viewProjectionMatrix();
    const Vector3 eye = camera.transform()->position();
    glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(program.Uniform("uCameraPos"), 1, glm::value_ptr(eye));
    glUniform4fv(program.Uniform("uFog"), 1, glm::value_ptr(fog));
    glUniform3fv(program.Uniform("uFogColor"), 1, glm::value_ptr(fogColor));
    // Texture unit 0, where the caller has to bind the texture.
    glUniform1i(program.Uniform("uMainTex"), 0);
}

}  // namespace engine
