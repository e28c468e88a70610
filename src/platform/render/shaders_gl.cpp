/*
 * Holds the GLSL source for the mesh, shadow depth, sky, effect, vignette and overlay passes as
 * plain strings. None of them carries a #version line, which GLSL wants first, so the text put
 * together for a stage runs version, #defines, the fog function where meshes need it, then the
 * stage. Vertex and fragment stages meet by the names of their outputs and inputs, so PALETTE and
 * FOG_PER_VERTEX must be set alike in both mesh stages. The depth pass fills the shadow map that
 * the mesh stages then look up, and both must be given the same uShadowViewProj. The vignette
 * reads a finished scene image through the full-screen triangle.
 */
#include "platform/render/shaders_gl.h"

namespace rubble::shaders {

// How much of a surface's colour is left at an offset from the eye, for FOG_MODE (1 linear,
// 2 exp, 3 exp2); params: density, end, 1 / (end - start). Put in front of both mesh stages.
const char* const kFog = R"(
#ifndef FOG_MODE
#define FOG_MODE 0
#endif
float FogFactor(vec3 fromEye, vec3 params) {
  float d = length(fromEye);
#if FOG_MODE == 1
  return clamp((params.y - d) * params.z, 0.0, 1.0);
#elif FOG_MODE == 2
  return exp(-params.x * d);
#else
  return exp(-(params.x * d) * (params.x * d));
#endif
}
)";

// Meshes: per-vertex position, normal, uv; per-instance model matrix (locations 3..6).
// FOG_PER_VERTEX: the fog worked out at the corners (for meshes whose triangles are small
// beside the fog's depth, so that nothing shows the difference).
const char* const kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uShadowViewProj;
uniform float uNormalOffset;
#ifdef FOG_PER_VERTEX
uniform vec3 uCameraPos;
uniform vec3 uFogParams;   // density, end, 1 / (end - start)
out float vFog;
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec3 vShadow;  // where the point lies in the shadow map (0..1), depth toward the sun
#ifdef PALETTE
// Merged plain materials: each vertex names its colour by uv.x.
uniform vec4 uPalette[PALETTE_SIZE];
flat out vec4 vBase;
#endif
void main() {
#ifdef PALETTE
  vBase = uPalette[int(aUv.x + 0.5)];
#endif
  vec4 world = aModel * vec4(aPos, 1.0);
  // Inverse-transpose of a rotation-and-scale matrix: each column divided by its squared length.
  mat3 m = mat3(aModel);
  mat3 nm = mat3(m[0] / max(dot(m[0], m[0]), 1e-12), m[1] / max(dot(m[1], m[1]), 1e-12),
                 m[2] / max(dot(m[2], m[2]), 1e-12));
  vec3 n = nm * aNormal;
  vNormal = dot(n, n) > 1e-12 ? normalize(n) : vec3(0.0, 1.0, 0.0);  // zero normals face up
  vWorld = world.xyz;
#ifdef FOG_PER_VERTEX
  vFog = FogFactor(world.xyz - uCameraPos, uFogParams);
#endif
  vUv = aUv;
  // The light's projection is orthographic (w stays 1): no divide per pixel.
  vShadow = (uShadowViewProj * vec4(world.xyz + vNormal * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
  gl_Position = uViewProj * world;
}
)";

// Built once per combination of these switches (put in front as #defines), so that a pixel runs
// only what its draw needs: a software GL runs both sides of a branch on a uniform.
//   PALETTE (with PALETTE_SIZE) or NO_MAIN_TEXTURE: where the base colour comes from
//   LIT: sun and ambient light; SHADOW_FILTER 0 none, 1 one lookup, 2 four lookups;
//   FOG_MODE 0 off, 1 linear, 2 exp, 3 exp2;
//   CUT_PLANE: the slice highlight.
const char* const kMeshFs = R"(
#ifndef SHADOW_FILTER
#define SHADOW_FILTER 0
#endif
#ifndef FOG_MODE
#define FOG_MODE 0
#endif
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec3 vShadow;
#ifdef PALETTE
flat in vec4 vBase;
#endif
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uEmission;
uniform vec3 uSunDir;      // toward the light
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFogParams;   // density, end, 1 / (end - start)
#ifdef FOG_PER_VERTEX
in float vFog;
#endif
uniform vec3 uCutPlaneNormal;  // materials named "HighlightSlice...": show where a cut would go
uniform vec3 uCutPlaneOrigin;
out vec4 outColor;

#if defined(LIT) && SHADOW_FILTER > 0
// Beside the light's box a lookup reads the map's edge texels, which no caster is drawn into,
// so it reads lit without a test here (a depth past the box's far end, where nothing that is
// seen lies, compares as the far end itself).
float Shadow() {
  vec3 p = vShadow;
#if SHADOW_FILTER == 2
  // Four depth-compare lookups a texel off each way: each one already blends 2 x 2 texels, so
  // together they cover the same 4 x 4 texels as nine lookups would, at less than half the cost.
  vec2 o = vec2(uShadowTexel);
  float lit = texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), p.z));
  lit *= 0.25;
#else
  float lit = texture(uShadowMap, p);
#endif
  return mix(1.0, lit, uShadowStrength);
}
#endif

void main() {
#if defined(PALETTE)
  vec4 base = vBase;
#elif defined(NO_MAIN_TEXTURE)
  vec4 base = uColor;  // untextured materials: no lookup
#else
  vec4 base = uColor * texture(uMainTex, vUv);
#endif
  vec3 color = base.rgb;
#ifdef LIT
  // Back faces are culled, so the normal is never flipped; one that interpolates to nothing
  // (opposite vertex normals) stays nothing, unlit by the sun.
  vec3 n = vNormal * inversesqrt(max(dot(vNormal, vNormal), 1e-24));
  float ndl = max(dot(n, uSunDir), 0.0);
#if SHADOW_FILTER > 0
  ndl *= Shadow();  // a face turned away from the sun is unlit whatever the map says
#endif
  // Sky-to-ground ambient so faces that turn away from the sun keep their shape.
  vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
  color = base.rgb * (ambient + uSunColor * ndl);
#endif
  // Emission is tinted by the main colour: a red material with white emission glows red.
  color += uEmission * uColor.rgb;
#ifdef CUT_PLANE
  // A glowing line where the plane meets the surface, and the side above it lighter.
  float d = dot(vWorld - uCutPlaneOrigin, normalize(uCutPlaneNormal));
  float line = 1.0 - smoothstep(0.0, 0.05, abs(d));
  if (d > 0.0) color = mix(color, vec3(1.0), 0.15);
  color = mix(color, vec3(1.0, 0.85, 0.2), line);
#endif
#if FOG_MODE != 0
#ifdef FOG_PER_VERTEX
  float f = vFog;
#else
  float f = FogFactor(vWorld - uCameraPos, uFogParams);
#endif
  color = mix(uFogColor, color, f);
#endif
  outColor = vec4(color, base.a);
}
)";

// Draws shadow casters as the light sees them. Position and model matrix sit at the same locations
// as in the mesh stage (the matrix fills 3 to 6), so the same vertex setup can serve both. A
// caster point at clip x 0.5 lands 0.75 of the way across the map, which is where the mesh stage's
// "* 0.5 + 0.5" looks for it. The normal offset is left out here: only the looked-up point moves
// off the surface, which keeps a face from shadowing itself.
const char* const kDepthVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 aModel;
uniform mat4 uShadowViewProj;
void main() { gl_Position = uShadowViewProj * (aModel * vec4(aPos, 1.0)); }
)";

// Empty because the rasteriser writes the depth by itself and the pass has no colour output.
// Nothing is discarded, so a caster shadows with its whole triangles, whatever the alpha of its
// texture.
const char* const kDepthFs = R"(
void main() {}
)";

// A full-screen triangle; the sky reconstructs the view direction of each pixel.
const char* const kFullscreenVs = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), one
// triangle that covers the whole screen. Each corner is taken back to the world on the near and
// the far plane, and the difference is the view direction; the camera's position cancels out, so
// the sky does not shift as the camera moves. The direction is not unit length, and the fragment
// stage normalizes it. Depth comes out as exactly 1, so against a buffer cleared to 1 the sky
// passes a less-or-equal test but not a plain less.
const char* const kSkyVs = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The defined skies must match uTransition, since one left out stays black: at 0.25 with only
// SKY_DAY the result is the day sky at three quarters brightness. uSunDir must be unit length,
// because the disc is a threshold on its cosine: full within about 1.4 degrees of the sun and gone
// by about 2. Stars are picked by hashing cells of the world direction, so they keep their place
// when the camera turns; about 4 cells in 1000 pass the 0.996 step. The ground is mixed in last,
// so it hides a sun or moon well below the horizon.
const char* const kSkyFs = R"(
in vec3 vDir;
uniform float uTransition;  // 0 day .. 1 night
uniform float uExposure;
uniform vec3 uSunDir;       // toward the sun
uniform vec3 uDayTop, uDayHorizon, uNightTop, uNightHorizon, uGround;
out vec4 outColor;

float Hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

void main() {
  vec3 d = normalize(vDir);
  float up = clamp(d.y, 0.0, 1.0);
  float down = clamp(-d.y, 0.0, 1.0);
  float t = clamp(uTransition, 0.0, 1.0);
  // Each sky is built in only when it shows (SKY_DAY, SKY_NIGHT, or both while one turns into
  // the other): a software GL would run both branches of a test on a uniform.
  vec3 day = vec3(0.0), night = vec3(0.0);
#ifdef SKY_DAY
  {
    // Day: blue overhead fading to a pale horizon, a warm glow and disc around the sun.
    day = mix(uDayHorizon, uDayTop, pow(up, 0.55));
    float s = max(dot(d, uSunDir), 0.0);
    day += vec3(1.0, 0.85, 0.6) * (pow(s, 12.0) * 0.35 + smoothstep(0.9994, 0.9997, s) * 2.0);
    day = mix(day, uGround, smoothstep(0.0, 0.25, down));
  }
#endif
#ifdef SKY_NIGHT
  {
    // Night: deep blue with stars and a moon opposite the sun.
    night = mix(uNightHorizon, uNightTop, pow(up, 0.4));
    vec3 cell = floor(d * 240.0);
    float star = step(0.996, Hash(cell)) * smoothstep(0.0, 0.15, up);
    night += vec3(star) * (0.6 + 0.4 * Hash(cell + 7.0));
    float m = max(dot(d, -uSunDir), 0.0);
    night += vec3(0.85, 0.9, 1.0) * (smoothstep(0.9990, 0.9993, m) + pow(m, 40.0) * 0.15);
    night = mix(night, uGround * 0.15, smoothstep(0.0, 0.25, down));
  }
#endif
  outColor = vec4(mix(day, night, t) * uExposure, 1.0);
}
)";

// Particles, trails and lines: world-space triangles with colour; without a texture each quad
// or ribbon fades out from its middle.
const char* const kEffectVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// A ribbon's u of 0.25 arrives as 2.25, and the 1.5 threshold tells it from a quad's 0 to 1; a
// quad with u of 1.5 or more would be taken for a ribbon. Untextured, a ribbon stays solid to
// halfway from its middle line: v 0.875 gives r 0.75 and half the alpha. A quad fades by its
// distance from the centre, so its corners vanish and it shows as a round spot. Additive colour is
// already multiplied by alpha here, so a blend that scales the source by alpha again would darken
// it twice.
const char* const kEffectFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform int uTextured;
uniform int uAdditive;
out vec4 outColor;
void main() {
  vec4 c = vColor * uColor;
  // Ribbons (trails, lines) carry u + 2; they fade across their width only.
  bool ribbon = vUv.x >= 1.5;
  vec2 uv = ribbon ? vec2(vUv.x - 2.0, vUv.y) : vUv;
  if (uTextured == 1) {
    c *= texture(uMainTex, uv);
  } else {
    vec2 q = uv * 2.0 - 1.0;
    float r = ribbon ? abs(q.y) : length(q);
    c.a *= 1.0 - smoothstep(ribbon ? 0.5 : 0.3, 1.0, r);
  }
  if (uAdditive == 1) c.rgb *= c.a;
  outColor = c;
}
)";

// With uCenter at (0.5, 0.5) a corner gives r = 1 and the middle of an edge about 0.71. For
// intensity 0.4 and smoothness 0.5 the border starts at 0.66 and is 0.475 wide; its strength is
// capped at 0.6, so a corner takes about 0.48 of uColor and an edge middle under 0.02. Intensity 0
// leaves the scene colour unchanged. The width never drops to zero for smoothness in 0..1, as
// smoothstep is undefined when its two edges are equal. uScene must not be the texture being drawn
// into.
const char* const kVignetteFs = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform float uIntensity;   // 0..1
uniform float uSmoothness;  // 0..1
uniform vec3 uColor;
uniform vec2 uCenter;
out vec4 outColor;
void main() {
  vec3 scene = texture(uScene, vUv).rgb;
  // 0 at the centre, 1 in the corners, following the shape of the screen.
  float r = length((vUv - uCenter) * 2.0) * 0.70710678;
  // Intensity pulls the dark border in from the corners; smoothness widens its soft edge.
  float start = 1.0 - uIntensity * 0.85;
  float width = mix(0.05, 0.9, uSmoothness);
  float v = smoothstep(start, start + width, r) * clamp(uIntensity * 1.5, 0.0, 1.0);
  outColor = vec4(mix(scene, uColor, v), 1.0);
}
)";

// Turns pixels into clip space and flips y, since GL counts up from the bottom: on a 1280 x 720
// uScreen, pixel (320, 180) becomes (-0.5, 0.5). uScreen must be in the same units as aPos and not
// zero. Depth is constant, so what covers what follows from draw order. aLocal is interpolated
// across the shape, while aShape is flat and taken from one vertex per triangle, so the vertices
// of one shape should carry equal values.
const char* const kOverlayVs = R"(
layout(location = 0) in vec2 aPos;  // pixels, top-left origin
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;  // pixels from the rounded rectangle's centre
layout(location = 4) in vec4 aShape;  // half width, half height, corner radius, edge softness
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// A half size of zero skips the rounding and leaves plain textured triangles. For half size 50 x
// 20, radius 8 and softness 1, the point (50, 0) lies on the edge: distance 0, half alpha. Half a
// pixel further in it is opaque, and the square corner (50, 20) is about 3.3 outside and gone. A
// larger softness spreads the fade evenly to both sides of the edge, so the triangles must reach
// half the softness beyond the shape or the outer half is cut off. Radius is limited to the
// smaller half size, which gives a pill shape, and softness below 1 counts as 1, which also avoids
// dividing by zero.
const char* const kOverlayFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
uniform sampler2D uTex;
out vec4 outColor;
// Signed distance from a rounded rectangle's edge (negative inside), pixels.
float RoundedRectDistance(vec2 p, vec2 halfSize, float radius) {
  float r = min(radius, min(halfSize.x, halfSize.y));
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  outColor = vColor * texture(uTex, vUv);
  if (vShape.x > 0.0 && vShape.y > 0.0) {
    float d = RoundedRectDistance(vLocal, vShape.xy, vShape.z);
    outColor.a *= clamp(0.5 - d / max(vShape.w, 1.0), 0.0, 1.0);
  }
}
)";

}  // namespace rubble::shaders
