#pragma once

// The GLSL ES 3.00 sources of the renderer's programs.
namespace engine::shaders {

// The lit programs are built from these two sources with some of three switches defined after the version line:
// SHADOWS samples the sun's shadow map SHADOW_TAPS times (defined with it), TEXTURED multiplies by the material's
// texture, and CUTOUT (with TEXTURED) discards where the texture has holes. Only CUTOUT may discard, since a program
// that can discard makes a software rasteriser shade every fragment before its depth test; and each switch left out
// is work and an interpolated value less for every pixel.
inline constexpr const char* kLitShadowsDefine = "#define SHADOWS\n";
inline constexpr const char* kLitTexturedDefine = "#define TEXTURED\n";
inline constexpr const char* kLitCutoutDefine = "#define CUTOUT\n";

inline constexpr const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uLightMatrix;
uniform vec4 uUvTransform;
uniform float uNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef SHADOWS
out vec4 vLight;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vColor = aColor;
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#ifdef SHADOWS
    // Pushing the lookup point out along the normal keeps lit faces free of shadow acne.
    vLight = uLightMatrix * vec4(world.xyz + vNormal * uNormalOffset, 1.0);
#endif
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
#endif
#ifdef SHADOWS
in vec4 vLight;
#endif
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uTint;
uniform vec3 uEmission;
uniform float uUnlit;
uniform vec3 uSunDirection;  // toward the sun
uniform vec3 uSunColor;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec2 uFog;           // start, end; end <= start means no fog
uniform vec3 uCameraPosition;
out vec4 fragColor;

#ifdef SHADOWS
// The first 4 and the first 8 of these are spread round the centre, for 4 or 8 taps.
const vec2 kDisk[12] = vec2[](vec2(-0.326, -0.406), vec2(-0.203, 0.621), vec2(0.519, 0.767), vec2(0.185, -0.893),
                              vec2(-0.840, -0.074), vec2(-0.696, 0.457), vec2(0.962, -0.195), vec2(0.473, -0.480),
                              vec2(0.507, 0.064), vec2(0.896, 0.412), vec2(-0.322, -0.933), vec2(-0.792, -0.598));

float sunlight() {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = 0.0;
    for (int i = 0; i < SHADOW_TAPS; ++i)
        lit += texture(uShadowMap, vec3(p.xy + kDisk[i] * uShadowTexel * 1.8, p.z - 0.0008));
    lit /= float(SHADOW_TAPS);
    // Fade out towards the edge of the map instead of ending in a line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, lit, fade);
}
#endif

void main() {
#ifdef TEXTURED
    vec4 base = uTint * vColor * texture(uTexture, vUv);
#else
    vec4 base = uTint * vColor;
#endif
#ifdef CUTOUT
    if (base.a < 0.02) discard;
#endif
    vec3 color = base.rgb;
    if (uUnlit < 0.5) {
        vec3 n = normalize(vNormal) * (gl_FrontFacing ? 1.0 : -1.0);
        float facing = max(dot(n, uSunDirection), 0.0);
#ifdef SHADOWS
        float shadow = mix(1.0, sunlight(), uShadowStrength);
#else
        float shadow = 1.0;
#endif
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        color = base.rgb * (ambient + uSunColor * facing * shadow);
    }
    color += uEmission;
    if (uFog.y > uFog.x) {
        float f = clamp((length(vWorld - uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
        color = mix(color, uFogColor, f * (2.0 - f));
    }
    fragColor = vec4(color, base.a);
}
)";

// The lowest quality lights each corner rather than each pixel, and fogs it there too: on low-poly models with
// flat faces the picture is the same, and a software rasteriser has two interpolated values a pixel to shade instead
// of four. Faces seen from behind take the light of their front. TEXTURED and CUTOUT switch as above.
inline constexpr const char* kCornerLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
uniform vec4 uTint;
uniform float uUnlit;
uniform vec3 uSunDirection;  // toward the sun
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec2 uFog;           // start, end; end <= start means no fog
uniform vec3 uCameraPosition;
out vec4 vLit;               // lit colour, alpha
out float vFog;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec4 base = uTint * aColor;
    vec3 color = base.rgb;
    if (uUnlit < 0.5) {
        vec3 n = normalize(uNormalMatrix * aNormal);
        float facing = max(dot(n, uSunDirection), 0.0);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        color = base.rgb * (ambient + uSunColor * facing);
    }
    vLit = vec4(color, base.a);
    vFog = 0.0;
    if (uFog.y > uFog.x) {
        float f = clamp((length(world.xyz - uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
        vFog = f * (2.0 - f);
    }
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kCornerLitFragment = R"(#version 300 es
precision highp float;
in vec4 vLit;
in float vFog;
#ifdef TEXTURED
in vec2 vUv;
#endif
uniform sampler2D uTexture;
uniform vec3 uEmission;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 color = vLit;
#ifdef TEXTURED
    color *= texture(uTexture, vUv);
#endif
#ifdef CUTOUT
    if (color.a < 0.02) discard;
#endif
    fragColor = vec4(mix(color.rgb + uEmission, uFogColor, vFog), color.a);
}
)";

inline constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec2 uOffset;      // pixels, for outlines
uniform vec2 uScreenSize;
void main() {
    vec4 p = uViewProjection * uModel * vec4(aPosition, 1.0);
    p.xy += uOffset * 2.0 / uScreenSize * p.w;
    gl_Position = p;
}
)";

inline constexpr const char* kFlatFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// The sky is shaded only where the solid surfaces left the far plane open. The ray from the eye through a corner of
// the far plane, scaled by its homogeneous w, is linear across the screen, so the pixels only normalise it; and the
// sun's powers are squarings, which a software rasteriser does far faster than a general power. For the same reason
// the gradient's rise, the height above the horizon to the power 0.55, is a polynomial in the height's square root
// (within 0.0015 of the power everywhere, less than a step of the picture's colours).
inline constexpr const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vRay = (far.xyz - uCameraPosition * far.w) * sign(far.w);
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    float up = dir.y;
    float root = sqrt(max(up, 0.0));
    float rise = root * (0.73073476 + root * (0.70555849 + root * (-0.74859205 + root * 0.31371858)));
    vec3 color = up >= 0.0 ? mix(uHorizon, uZenith, rise) : mix(uHorizon, uGround, clamp(-up * 6.0, 0.0, 1.0));
    float s = max(dot(dir, uSunDirection), 0.0);
    float s4 = s * s;
    s4 *= s4;
    float s8 = s4 * s4;
    float s128 = s8 * s8;
    s128 *= s128;
    s128 *= s128;
    s128 *= s128;
    float s256 = s128 * s128;
    float s512 = s256 * s256;
    color += uSunColor * (s512 * s256 * s128 * s4 * 1.2 + s8 * s4 * 0.18);
    fragColor = vec4(color, 1.0);
}
)";

// A triangle over the whole viewport, for passes that work on a finished picture.
inline constexpr const char* kFullScreenVertex = R"(#version 300 es
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// Smooths the stepped edges of a finished picture: where the brightness around a pixel changes enough to be an
// edge, the pixel is blended along the edge (found from the brightness of its four corners, each the mean of the
// four pixels around it), as far as the edge is straight, and kept as it is where that blend would bring in a
// brightness that is not around it. The neighbours are read as whole pixels, which a software rasteriser does far
// faster than filtered reads. With FLAT_PIXELS it only copies the pixels that are not on an edge and discards the
// rest, so that a stencil can keep the blend to the edges: the software rasteriser then skips the blocks of pixels
// that have none, which are most of a picture.
inline constexpr const char* kSmoothFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float brightness(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float around(ivec2 p, ivec2 last, int x, int y) {
    return brightness(texelFetch(uScene, clamp(p + ivec2(x, y), ivec2(0), last), 0).rgb);
}
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uScene, 0) - 1;
    vec3 centre = texelFetch(uScene, p, 0).rgb;
    float m = brightness(centre);
    float n = around(p, last, 0, 1), s = around(p, last, 0, -1), w = around(p, last, -1, 0), e = around(p, last, 1, 0);
    float nw = (m + n + w + around(p, last, -1, 1)) * 0.25;
    float ne = (m + n + e + around(p, last, 1, 1)) * 0.25;
    float sw = (m + s + w + around(p, last, -1, -1)) * 0.25;
    float se = (m + s + e + around(p, last, 1, -1)) * 0.25;
    float lowest = min(m, min(min(nw, ne), min(sw, se)));
    float highest = max(m, max(max(nw, ne), max(sw, se)));
    bool even = highest - lowest < max(1.0 / 16.0, highest * 0.125);
#ifdef FLAT_PIXELS
    if (!even) discard;
    fragColor = vec4(centre, 1.0);
#else
    vec2 at = gl_FragCoord.xy * uTexel;
    vec2 along = vec2((nw + ne) - (sw + se), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + reduce), -8.0, 8.0) * uTexel;
    vec3 near = 0.5 * (texture(uScene, at - along / 6.0).rgb + texture(uScene, at + along / 6.0).rgb);
    vec3 far = near * 0.5 + 0.25 * (texture(uScene, at - along * 0.5).rgb + texture(uScene, at + along * 0.5).rgb);
    float b = brightness(far);
    vec3 smoothed = b < lowest || b > highest ? near : far;
    fragColor = vec4(even ? centre : smoothed, 1.0);
#endif
}
)";

inline constexpr const char* kFlatPixelsDefine = "#define FLAT_PIXELS\n";

inline constexpr const char* kEffectVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vColor = aColor;
    vUv = aUv;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kEffectFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec4 uTint;
uniform int uShape;  // 0: the texture, 1: a soft round dot, 2: a ribbon soft at its sides, 3: a blob with a wide core
uniform float uAdditive;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
    vec4 c = vColor * uTint;
    if (uShape == 0) c *= texture(uTexture, vUv);
    else if (uShape == 1) { float r = length(vUv * 2.0 - 1.0); c.a *= clamp(1.0 - r, 0.0, 1.0) * clamp(1.0 - r, 0.0, 1.0) * 1.6; }
    else if (uShape == 2) { float s = abs(vUv.y * 2.0 - 1.0); c.a *= 1.0 - s * s; }
    else c.a *= smoothstep(0.0, 0.45, 1.0 - length(vUv * 2.0 - 1.0));
    if (uFog.y > uFog.x) {
        float f = clamp((length(vWorld - uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
        if (uAdditive > 0.5) c.a *= 1.0 - f; else c.rgb = mix(c.rgb, uFogColor, f);
    }
    fragColor = vec4(c.rgb, clamp(c.a, 0.0, 1.0));
}
)";

}  // namespace engine::shaders
