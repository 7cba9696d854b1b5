#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// How a surface is drawn: a tint times the vertex colours times a texture, with the texture's offset and scale.
/// Effects and scripts address values by the names templates use: "_Color" and "_TintColor" are the tint,
/// "_MainTex" is the texture (offset and scale); other names are kept for whoever reads them.
class Material final {
public:
    enum class Shading {
        Lit,          ///< Sun, sky and shadows.
        Unlit,        ///< Its own colours only.
        Transparent,  ///< Lit, blended by alpha, drawn after the solid surfaces.
        Additive,     ///< Unlit, adding light: flashes, sparks, glows.
    };

    Material() = default;
    explicit Material(Color tint, Shading shading = Shading::Lit) : shading(shading), _tint(tint) {}

    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

    std::string name;
    Shading shading = Shading::Lit;
    TexturePtr texture;  ///< Null samples white.
    vec2 textureScale{1};
    vec2 textureOffset{0};
    Color emission{0, 0, 0, 1};
    bool doubleSided = false;
    bool castShadows = true;

    Color tint() const { return _tint; }
    void setTint(Color tint) { _tint = tint; }

    Color color(std::string_view property) const;
    void setColor(std::string_view property, Color color);
    vec2 textureOffsetOf(std::string_view property) const;
    void setTextureOffset(std::string_view property, vec2 offset);

    bool blended() const { return shading == Shading::Transparent || shading == Shading::Additive; }

private:
    static bool IsTint(std::string_view property) { return property == "_Color" || property == "_TintColor"; }

    Color _tint{1, 1, 1, 1};
    std::map<std::string, Color, std::less<>> _colors;
    std::map<std::string, vec2, std::less<>> _offsets;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
