#pragma once
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "engine/render/GlObject.h"

namespace engine {

/// A linked vertex + fragment program with its uniform locations looked up once by name.
class ShaderProgram {
public:
    /// Throws std::runtime_error with the compiler's log and the shader's name on failure.
    ShaderProgram(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);

    void Use() const { glUseProgram(program_.get()); }
    GLuint id() const { return program_.get(); }
    const std::string& name() const { return name_; }
    /// -1 when the program has no such (active) uniform.
    GLint Uniform(const char* uniformName) const;

private:
    std::string name_;
    GlProgram program_;
    mutable std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine
