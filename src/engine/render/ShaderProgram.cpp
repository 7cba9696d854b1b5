/*
 * Compiles a vertex and a fragment shader, links them with fixed attribute slots and sends
 * uniforms by name. Each set() goes through location(), which asks GL once per name and then
 * answers from a map. The glUniform calls act on the program in use, so use() must come before
 * set().
 */
#include "engine/render/ShaderProgram.h"

#include "engine/render/Gl.h"

#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>
#include <vector>

namespace engine {
namespace {
unsigned Compile(GLenum kind, std::string_view source, const std::string& name) {
    const unsigned shader = glCreateShader(kind);
    const char* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    // The length is passed along because a string_view need not end in a zero byte.
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::vector<char> log(4096);
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.data());
    }
    return shader;
}
}  // namespace

ShaderProgram::ShaderProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource)
    : _name(std::move(name)) {
    const unsigned vertex = Compile(GL_VERTEX_SHADER, vertexSource, _name);
    const unsigned fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, _name);
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    // Slots bound here take effect only at the next link, so this must stay before glLinkProgram.
    // A layout(location) in the shader source overrides them, and a name the shader lacks is no
    // error.
    glBindAttribLocation(_program, 0, "aPosition");
    glBindAttribLocation(_program, 1, "aNormal");
    glBindAttribLocation(_program, 2, "aColor");
    glBindAttribLocation(_program, 3, "aUv");
    glLinkProgram(_program);
    // Still attached, the shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::vector<char> log(4096);
        glGetProgramInfoLog(_program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        // The destructor does not run when the constructor throws, so the program is deleted here.
        glDeleteProgram(_program);
        throw std::runtime_error(_name + " program: " + log.data());
    }
}

ShaderProgram::~ShaderProgram() {
    if (_program) glDeleteProgram(_program);
}

void ShaderProgram::use() const { glUseProgram(_program); }

int ShaderProgram::location(const char* uniform) {
    auto it = _locations.find(uniform);
    if (it != _locations.end()) return it->second;
    const int at = glGetUniformLocation(_program, uniform);
    // A -1, for a uniform that is absent or was optimised away, is remembered too; glUniform
    // ignores that location, so setting it does nothing.
    _locations.emplace(uniform, at);
    return at;
}

void ShaderProgram::set(const char* u, float v) { glUniform1f(location(u), v); }
void ShaderProgram::set(const char* u, int v) { glUniform1i(location(u), v); }
void ShaderProgram::set(const char* u, vec2 v) { glUniform2fv(location(u), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const char* u, vec3 v) { glUniform3fv(location(u), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const char* u, vec4 v) { glUniform4fv(location(u), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const char* u, const glm::mat3& v) { glUniformMatrix3fv(location(u), 1, GL_FALSE, glm::value_ptr(v)); }
void ShaderProgram::set(const char* u, const mat4& v) { glUniformMatrix4fv(location(u), 1, GL_FALSE, glm::value_ptr(v)); }

}  // namespace engine
