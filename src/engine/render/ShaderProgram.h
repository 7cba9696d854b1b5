#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

/// A linked pair of GLSL ES 3.00 shaders, with its uniform locations looked up once each.
class ShaderProgram final {
public:
    /// Compiles and links; throws std::runtime_error with the compiler's log, naming `name`.
    ShaderProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource);
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    void use() const;
    void set(const char* uniform, float value);
    void set(const char* uniform, int value);
    void set(const char* uniform, vec2 value);
    void set(const char* uniform, vec3 value);
    void set(const char* uniform, vec4 value);
    void set(const char* uniform, const glm::mat3& value);
    void set(const char* uniform, const mat4& value);

private:
    int location(const char* uniform);

    std::string _name;
    unsigned _program = 0;
    std::unordered_map<std::string, int> _locations;
};

}  // namespace engine
