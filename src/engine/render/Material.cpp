/*
 * Looks values up by property name: the tint names and "_MainTex" lead to the material's own
 * members, other names to maps.
 */
#include "engine/render/Material.h"

namespace engine {

Color Material::color(std::string_view property) const {
    if (IsTint(property)) return _tint;
    auto it = _colors.find(property);
    // A name never set gives a default Color; reading adds no entry.
    return it == _colors.end() ? Color() : it->second;
}

void Material::setColor(std::string_view property, Color color) {
    if (IsTint(property))
        _tint = color;
    else
        _colors[std::string(property)] = color;
}

vec2 Material::textureOffsetOf(std::string_view property) const {
    // Kept in the public member, so both ways of setting it agree.
    if (property == "_MainTex") return textureOffset;
    auto it = _offsets.find(property);
    return it == _offsets.end() ? vec2(0) : it->second;
}

void Material::setTextureOffset(std::string_view property, vec2 offset) {
    if (property == "_MainTex")
        textureOffset = offset;
    else
        _offsets[std::string(property)] = offset;
}

}  // namespace engine
