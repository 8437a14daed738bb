/*
 * Turns a pair of GLSL sources into a linked program and remembers its uniform locations. The
 * constructor compiles both stages, links them and checks each result, so an object that exists is
 * ready to use. Sources arrive without a #version line, which Compile puts in front for the
 * platform.
 */
#include "engine/render/ShaderProgram.h"

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// Deletes its shader when the scope ends, including when a failed compile throws. Copying is
// disabled because two owners would delete the same id.
struct ShaderObject {
    GLuint id;
    explicit ShaderObject(GLenum type) : id(glCreateShader(type)) {}
    ~ShaderObject() { glDeleteShader(id); }
    ShaderObject(const ShaderObject&) = delete;
    ShaderObject& operator=(const ShaderObject&) = delete;
};

// GL reports a length of 0 when there is no log; the extra byte keeps the buffer non-empty and
// terminated, so the result is then an empty string.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

void Compile(const ShaderObject& shader, const std::string& source, const std::string& name, const char* stage) {
#ifdef __EMSCRIPTEN__
    // WebGL 2 speaks GLSL ES 3.00: the same shaders with the precisions spelled out.
    const std::string full = "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                             "precision highp sampler2D;\nprecision highp sampler2DShadow;\n" + source;
#else
    // #version has to come before any other statement, so a source must not bring its own.
    const std::string full = "#version 330 core\n" + source;
#endif
    const char* text = full.c_str();
    // A null length array tells GL that the text ends at its terminating zero.
    glShaderSource(shader.id, 1, &text, nullptr);
    glCompileShader(shader.id);
    GLint ok = 0;
    glGetShaderiv(shader.id, GL_COMPILE_STATUS, &ok);
    if (!ok) throw std::runtime_error("shader " + name + " (" + stage + "): " + InfoLog(shader.id, false));
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& name, const std::string& vertexSource,
                             const std::string& fragmentSource)
    : name_(name), program_(glCreateProgram()) {
    ShaderObject vs(GL_VERTEX_SHADER), fs(GL_FRAGMENT_SHADER);
    Compile(vs, vertexSource, name, "vertex");
    Compile(fs, fragmentSource, name, "fragment");
    glAttachShader(program_.get(), vs.id);
    glAttachShader(program_.get(), fs.id);
    glLinkProgram(program_.get());
    // A shader that is still attached is only marked for deletion and lives on with the program.
    // Detaching lets both be freed when vs and fs go out of scope; the linked code stays in the
    // program.
    glDetachShader(program_.get(), vs.id);
    glDetachShader(program_.get(), fs.id);
    GLint ok = 0;
    glGetProgramiv(program_.get(), GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("shader " + name + " (link): " + InfoLog(program_.get(), true));
}

GLint ShaderProgram::Uniform(const char* uniformName) const {
    auto it = uniforms_.find(uniformName);
    if (it != uniforms_.end()) return it->second;
    const GLint location = glGetUniformLocation(program_.get(), uniformName);
    // A location of -1 is cached as well, so a missing uniform costs one GL query, and glUniform
    // calls ignore -1. Cached values stay valid because the program is linked only once, in the
    // constructor.
    uniforms_.emplace(uniformName, location);
    return location;
}

}  // namespace engine
