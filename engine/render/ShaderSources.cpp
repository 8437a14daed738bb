/*
 * Holds the GLSL for meshes, depth, sky, particles, text and the final stretch as vertex and
 * fragment pairs, joined by matching out and in names. Scene and particle shaders measure fog the
 * same way, from the distance to the camera, with start, end and an on switch packed in uFog. Sky
 * and present shaders build their triangle from gl_VertexID and need no vertex buffer. Attribute
 * locations are fixed in the text, so vertex layouts have to agree with them.
 */
#include "engine/render/ShaderSources.h"

namespace engine::shaders {

// aModel takes locations 3 to 6 and aNormalMatrix 7 to 9, one per column. On sails, head runs from
// 0 at object height -0.5 to 1 at +0.5, so with uSail.z at 1 the top moves 0.6 units towards
// uSailPos and the foot stays put. The reach test avoids dividing by zero when the target is
// straight above or below. The bend comes before vWorldPos and vShadowPos so that lighting and
// shadow lookup use the moved point, while vObjectY keeps the unbent height for gradients.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uMainTexST;
uniform float uShadowNormalOffset;
uniform vec4 uSail;     // x billow, z lean, w idle flutter: all 0 except on sails
uniform vec3 uSailPos;  // world point a sail's head leans towards
uniform float uTime;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadowPos;
out float vObjectY;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    if (uSail != vec4(0.0)) {
        // Cloth fixed at its foot: the higher a vertex, the further it gives.
        float head = clamp(aPosition.y + 0.5, 0.0, 1.0);
        vec3 towards = uSailPos - world.xyz;
        towards.y = 0.0;
        float reach = length(towards);
        if (reach > 1e-4) world.xyz += towards / reach * head * uSail.z * 0.6;
        vec3 across = normalize(aNormalMatrix * vec3(0.0, 0.0, 1.0));
        world.xyz += across * head * (uSail.x * 0.25 + uSail.w * 0.08 * sin(uTime * 5.0 + aPosition.x * 4.0));
    }
    vWorldPos = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    // Looking the shadow up a little off the surface keeps round shapes free of acne.
    vShadowPos = uLightViewProj * vec4(world.xyz + normalize(vNormal) * uShadowNormalOffset, 1.0);
    vObjectY = aPosition.y;
    gl_Position = uViewProj * world;
}
)";

const char* const kSceneFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadowPos;
in float vObjectY;
out vec4 fragColor;
uniform int uMode;            // 0 lit, 1 unlit, 2 gradient
uniform vec4 uColor;
uniform vec4 uColorMin;
uniform vec4 uColorMax;
uniform vec2 uGradientRange;
uniform vec3 uEmission;
uniform float uGlossiness;
uniform float uFlat;
uniform sampler2D uMainTex;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;       // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength; // 0 when shadows are off or not received
uniform float uShadowSoftness; // texels between the filter taps
uniform int uShadowTaps;       // 9 (3 x 3) or 1 (a weak device: one hardware 2 x 2 compare)
uniform vec2 uShadowTexel;
uniform float uShadowBias;
uniform vec4 uFog;             // start, end, on (0/1), unused
uniform vec3 uFogColor;

// The sun's map is looked up only by the variant built with it: a software rasteriser pays for
// the lookup's code in every fragment even where a uniform skips it.
#ifndef SHADOW_MAP
#define SHADOW_MAP 1
#endif
#if SHADOW_MAP
float Shadow() {
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit;
    if (uShadowTaps == 1) {
        lit = texture(uShadowMap, vec3(p.xy, p.z - uShadowBias));
    } else {
        float sum = 0.0;
        // 3 x 3 taps of hardware 2 x 2 compares: a soft 6-texel edge.
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * uShadowSoftness, p.z - uShadowBias));
        lit = sum / 9.0;
    }
    // Fade out towards the edge of the shadowed region instead of a hard border.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, lit, fade);
}
#else
float Shadow() { return 1.0; }
#endif

void main() {
    vec4 tex = texture(uMainTex, vUv);
    vec4 base = uColor;
    if (uMode == 2) base = mix(uColorMin, uColorMax, smoothstep(uGradientRange.x, uGradientRange.y, vObjectY));
    base *= tex;
    vec3 color;
    vec3 toCamera = uCameraPos - vWorldPos;
    float distance = length(toCamera);
    vec3 v = toCamera / max(distance, 1e-4);
    if (uMode == 1) {
        color = base.rgb;
    } else {
        vec3 n = normalize(vNormal);
        if (uFlat > 0.5) n = normalize(cross(dFdx(vWorldPos), dFdy(vWorldPos)));
        if (dot(n, v) < 0.0 && uFlat > 0.5) n = -n;
        vec3 l = -uLightDir;
        float ndl = max(dot(n, l), 0.0);
        // Branches on uniforms: a software rasteriser skips the work for every fragment at once.
        float shadow = uShadowStrength > 0.0 ? mix(1.0, Shadow(), uShadowStrength) : 1.0;
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        float spec = 0.0;
        if (uGlossiness > 0.0)
            spec = pow(max(dot(n, normalize(l + v)), 0.0), exp2(10.0 * uGlossiness + 1.0)) * uGlossiness * ndl;
        // A faint rim keeps the silhouettes of toy-like shapes readable against the sky.
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
        color = base.rgb * (ambient + uLightColor * ndl * shadow) + uLightColor * spec * shadow + rim * uAmbientSky;
    }
    color += uEmission;
    if (uMode != 1) {
        // A soft shoulder instead of clipping: colours stay as they are up to 0.8, brighter lit
        // faces roll off instead of flattening into one tone. Unlit colours are shown as authored.
        vec3 over = max(color - 0.8, 0.0);
        color = min(color, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
    }
    if (uFog.z > 0.5) color = mix(color, uFogColor, clamp((distance - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0));
    fragColor = vec4(color, base.a);
}
)";

// Uses the same locations for position and model matrix as the scene shader, so one mesh layout
// can serve both. The brackets make it two matrix-by-vector products per vertex instead of a full
// matrix product.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (aModel * vec4(aPosition, 1.0)); }
)";

// Nothing to compute: depth is written from the interpolated position without any shader output.
const char* const kDepthFragment = R"(
void main() {}
)";

// Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), a triangle that covers the viewport
// once clipped. With z equal to w the depth is exactly 1, the far plane, so the depth test has to
// accept equal values for the sky to show over a buffer cleared to 1.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel to the far plane and subtracts the camera position to get the view
// direction. Above the horizon the blend goes from uSkyColor2 to uSkyColor1: with an exponent of
// 1, a direction with y 0.5 is 0.75 of the way. Below, uSkyColor3 takes over completely by y -0.2.
// The sun compares cosines, so with uSunSize 0.02 the disc starts at 0.98 and is full at 0.99. The
// dither shifts a channel by at most half of an 8-bit step.
const char* const kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyColor1;
uniform vec3 uSkyColor2;
uniform vec3 uSkyColor3;
uniform float uSkyExponent;
uniform vec4 uSunColor;
uniform float uSunSize;
uniform vec3 uLightDir;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float y = dir.y;
    vec3 c;
    if (y >= 0.0) c = mix(uSkyColor2, uSkyColor1, 1.0 - pow(1.0 - y, uSkyExponent * 2.0));
    else c = mix(uSkyColor2, uSkyColor3, smoothstep(0.0, 0.2, -y));
    float d = max(dot(dir, -uLightDir), 0.0);
    float disc = smoothstep(1.0 - uSunSize, 1.0 - uSunSize * 0.5, d);
    float glow = pow(d, 48.0) * 0.35;
    c += uSunColor.rgb * uSunColor.a * (disc + glow);
    // A touch of dither against banding in the long gradient.
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    fragColor = vec4(c + (noise - 0.5) / 255.0, 1.0);
}
)";

// Positions are already in world space, so there is no model matrix, and vWorldPos is passed on
// for the fog distance.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorldPos;
void main() {
    vColor = aColor;
    vUv = aUv;
    vWorldPos = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Additive particles fade to black in fog because adding black changes nothing; fading them to
// uFogColor would brighten the fog behind them. With fog from 50 to 150, a particle at 100 is half
// faded. The 1e-3 floor prevents a division by zero when start and end are equal.
const char* const kParticleFragment = R"(
in vec4 vColor;
in vec2 vUv;
in vec3 vWorldPos;
out vec4 fragColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
uniform float uAdditive;
void main() {
    vec4 c = texture(uMainTex, vUv) * vColor * uColor;
    if (uFog.z > 0.5) {
        float f = clamp((length(uCameraPos - vWorldPos) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
        c.rgb = mix(c.rgb, uAdditive > 0.5 ? vec3(0.0) : uFogColor, f);
    }
    fragColor = c;
}
)";

// Takes positions in pixels from the bottom-left with y up: in an 800 x 600 viewport, (0, 0) maps
// to (-1, -1) and (400, 300) to the centre.
const char* const kTextVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform vec2 uViewportSize;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = vec4(aPosition / uViewportSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The atlas's red channel is the glyph's coverage and scales alpha alone, so soft edges keep the
// text colour instead of darkening before the blend.
const char* const kTextFragment = R"(
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uAtlas;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

// The uvs (0, 0), (2, 0) and (0, 2) sit on a triangle twice the window's size, so the visible part
// spans exactly 0 to 1. A single triangle also has no diagonal seam where pixels would be shaded
// twice.
const char* const kPresentVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is forced to 1 because blended draws can leave lower values in the scene texture, which a
// compositor might show as a see-through window. The smoothing comes from the texture's linear
// filter.
const char* const kPresentFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uScene;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

}  // namespace engine::shaders
