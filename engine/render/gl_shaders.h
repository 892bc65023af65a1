/*
 * Holds the GLSL text of a frame's passes: instanced meshes, sky, shadow depth, bloom and the
 * final composite. Shared declarations are macros pasted between adjacent string literals, so both
 * instanced vertex shaders see the same Instances block and both main stages the same u_material.
 * The depth shader fills the map that ShadowAt compares against; the main and sky shaders can put
 * a glow mask in alpha, which the bloom prefilter reads, the blur spreads and the composite adds
 * before tone mapping. Stages link by name, so an in or out must be changed on both sides.
 */
#pragma once
// GLSL sources of the GL backend, written for "#version 300 es" (desktop GL gets
// them patched to 330 core). Internal to engine/render.
namespace hw::glsrc {

// In the browser a corner exactly in the camera's plane (clip w == 0: a level's
// ground meeting the following camera) makes WebGL's software rasteriser lose the
// depth and the interpolated values of its triangles, so the ground hid what stands
// on it and came out in the fog colour. Such a corner is behind the near plane and
// clipped anyway; pushing it a centimetre further behind only moves the clipped edge
// a little. Desktop drivers clip it correctly, and there the exact value is kept (the
// nudge would shift shadow edges by a few pixels).
#ifdef __EMSCRIPTEN__
#define HW_GLSL_CAMERA_PLANE_NUDGE "  if (abs(gl_Position.w) < 0.01) gl_Position.w = -0.01;\n"
#else
// An empty literal rather than no macro at all, so kMainVertex is put together the same way on
// both platforms. The other definition is an ordinary string, not a raw one, hence its own \n.
// With it a clip w of 0.004 becomes -0.01 while 0.5 stays as it is. The macro is undefined right
// after kMainVertex, so kDepthVertex below keeps the exact w on both.
#define HW_GLSL_CAMERA_PLANE_NUDGE ""
#endif

// Instances: each draw is of up to kMaxInstances copies of one mesh with one
// material; their matrices come in a uniform block, two per instance: the model
// matrix, then the normal matrix (upper 3x3) with [3][3] = 1 where the instance
// receives shadows.
#define HW_GLSL_INSTANCES "layout(std140) uniform Instances { mat4 u_instance[128]; };\n"
// Half of the 128 matrices in the Instances block, as an instance takes two: gl_InstanceID 63
// reads entries 126 and 127, the last ones. A larger batch has to be split into several draws. The
// 128 is written out in the GLSL text too, so this constant, the byte size below and that array
// length must change together.
inline constexpr int kMaxInstances = 64;
// 128 matrices of 64 bytes, 8192 in all; the 64 here is the size of a std140 mat4 (four columns of
// 16 bytes), not kMaxInstances. std140 adds no padding between them, so tightly packed
// column-major matrices can be uploaded as they are. OpenGL ES 3.0 guarantees uniform blocks of at
// least 16384 bytes, so this one fits.
inline constexpr int kInstanceBlockBytes = 128 * 64;

// The material of a draw, four vectors: main colour; texture scale (xy) and offset
// (zw); emission (rgb) and gloss (a); lit (x: 1) and additive (y: 1).
#define HW_GLSL_MATERIAL "uniform vec4 u_material[4];\n"

inline constexpr const char* kMainVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
)" HW_GLSL_INSTANCES HW_GLSL_MATERIAL R"(
uniform mat4 u_viewProj;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
flat out float v_receive;
void main() {
  mat4 model = u_instance[gl_InstanceID * 2];
  mat4 nrm = u_instance[gl_InstanceID * 2 + 1];
  vec4 world = model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_normal = mat3(nrm) * a_normal;
  v_receive = nrm[3][3];
  v_uv = a_uv * u_material[1].xy + u_material[1].zw;
  v_color = a_color;
  gl_Position = u_viewProj * world;
)" HW_GLSL_CAMERA_PLANE_NUDGE R"(}
)";
#undef HW_GLSL_CAMERA_PLANE_NUDGE

// ShadowAt picks the cascade by distance along the camera's forward axis. With splits of 20 and
// 80, a point at 10 uses cascade 0 and one at 50 cascade 1. The cut-off and fade read
// u_shadowSplits.y even with one cascade, so it must hold the far distance then too. At 74 the
// fade is 6 / 12 = 0.5; strength 0.8 then leaves a fully shadowed point 0.6 of its sunlight.
// Cascades lie side by side, so a texel is wider in v than in u by their number, hence dv.
// Emission is added after lighting, so shadows don't dim it, but before fog.
inline constexpr const char* kMainFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
flat in float v_receive;
uniform sampler2D u_tex;
)" HW_GLSL_MATERIAL R"(
uniform vec3 u_lightDir;    // towards the light
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_skyTint;     // rim light from the sky, black when none
uniform vec3 u_cameraPos;
uniform vec3 u_cameraFwd;
uniform int u_fogMode;      // 0 none, 1 linear, 2 exp, 3 exp2
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;   // start, end, density
uniform int u_alphaMode;    // 0 surface alpha, 1 glow mask (the HDR scene buffer)
// Sun shadows: up to two cascades side by side in one depth texture.
uniform int u_shadowCascades;          // 0: no shadows
uniform sampler2DShadow u_shadowMap;
uniform mat4 u_shadowMatrix[2];        // world to shadow-map texture coordinates
uniform vec2 u_shadowSplits;           // far distance of each cascade
uniform vec3 u_shadowParams;           // texel size in the map (u), strength, normal offset (world units)
uniform int u_shadowTaps;
out vec4 o_color;

float ShadowAt(vec3 p) {
  int taps = u_shadowTaps;
  float depthAlong = dot(p - u_cameraPos, u_cameraFwd);
  int c = (u_shadowCascades > 1 && depthAlong > u_shadowSplits.x) ? 1 : 0;
  float far = c == 0 ? u_shadowSplits.x : u_shadowSplits.y;
  if (depthAlong > u_shadowSplits.y) return 1.0;
  vec4 sc = u_shadowMatrix[c] * vec4(p, 1.0);
  vec3 uvz = sc.xyz / sc.w;
  if (uvz.z >= 1.0) return 1.0;
  float du = u_shadowParams.x, dv = du * float(u_shadowCascades);
  float lit = 0.0;
  if (taps >= 9) {
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x) lit += texture(u_shadowMap, vec3(uvz.xy + vec2(float(x) * du, float(y) * dv), uvz.z));
    lit /= 9.0;
  } else if (taps >= 4) {
    lit += texture(u_shadowMap, vec3(uvz.xy + vec2(-0.5 * du, -0.5 * dv), uvz.z));
    lit += texture(u_shadowMap, vec3(uvz.xy + vec2(0.5 * du, -0.5 * dv), uvz.z));
    lit += texture(u_shadowMap, vec3(uvz.xy + vec2(-0.5 * du, 0.5 * dv), uvz.z));
    lit += texture(u_shadowMap, vec3(uvz.xy + vec2(0.5 * du, 0.5 * dv), uvz.z));
    lit *= 0.25;
  } else {
    lit = texture(u_shadowMap, uvz);
  }
  // Fade out towards the far end of the shadowed stretch.
  float fade = clamp((u_shadowSplits.y - depthAlong) / (0.15 * u_shadowSplits.y), 0.0, 1.0);
  return mix(1.0, lit, u_shadowParams.y * fade);
}

void main() {
  vec4 base = texture(u_tex, v_uv) * u_material[0] * v_color;
  vec3 rgb = base.rgb;
  float gloss = u_material[2].a;
  vec3 emission = u_material[2].rgb;
  bool additive = u_material[3].y > 0.5;
  if (u_material[3].x > 0.5) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float ndl = dot(n, u_lightDir);
    float diff = max(ndl, 0.0);
    vec3 viewDir = normalize(u_cameraPos - v_worldPos);
    vec3 h = normalize(u_lightDir + viewDir);
    float shininess = mix(4.0, 128.0, gloss);
    float specular = gloss * 0.5 * pow(max(dot(n, h), 0.0), shininess) * step(0.0, ndl);
    float shadow = 1.0;
    if (u_shadowCascades > 0 && v_receive > 0.5 && ndl > 0.0) shadow = ShadowAt(v_worldPos + n * u_shadowParams.z);
    // Ambient leans towards the sky above and the ground below, so curved surfaces read.
    vec3 ambient = u_ambient * (0.85 + 0.25 * n.y);
    float rim = pow(1.0 - max(dot(n, viewDir), 0.0), 4.0);
    rgb = base.rgb * (ambient + u_lightColor * diff * shadow) + u_lightColor * specular * shadow + u_skyTint * rim;
  }
  rgb += emission;
  if (u_fogMode != 0) {
    float d = length(u_cameraPos - v_worldPos);
    float f = 1.0;
    if (u_fogMode == 1) f = clamp((u_fogParams.y - d) / max(u_fogParams.y - u_fogParams.x, 0.0001), 0.0, 1.0);
    else if (u_fogMode == 2) f = exp(-u_fogParams.z * d);
    else f = exp(-(u_fogParams.z * d) * (u_fogParams.z * d));
    // Additive surfaces fade to nothing rather than to the fog colour.
    rgb = additive ? rgb * f : mix(u_fogColor, rgb, f);
  }
  float glow = clamp(max(emission.r, max(emission.g, emission.b)) * 2.0, 0.0, 1.0);
  o_color = vec4(rgb, u_alphaMode == 1 ? glow : base.a);
}
)";

// Needs no vertex buffer, just a draw of three vertices: ids 0, 1 and 2 give the corners (-1, -1),
// (3, -1) and (-1, 3), and the part outside the viewport is clipped. Using one triangle avoids the
// diagonal seam of a two-triangle quad. z equal to w puts the sky at depth 1.0, the far plane, so
// against a depth buffer cleared to 1.0 a strict less test would reject it, while less-or-equal
// lets it fill what geometry left open.
inline constexpr const char* kSkyVertex = R"(#version 300 es
precision highp float;
out vec2 v_ndc;
void main() {
  // One triangle that covers the viewport.
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray is the far point minus the near point of the pixel, so the camera's position
// cancels out. Layers go on back to front: gradient, sun, clouds, fog; clouds must follow the sun
// because they hide its disc and lower its glow too. With exponent 2, y = 0.25 is halfway from
// horizon to sky colour; below the horizon the ground colour is full at y = -0.25. Fbm stays below
// 0.9375, so cover 0 puts the density threshold at 1.0, out of its reach. The 0.08 keeps the cloud
// division finite at the horizon.
inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 v_ndc;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_skyColor;
uniform vec3 u_horizonColor;
uniform vec3 u_groundColor;
uniform float u_exponent;
uniform vec3 u_sunDir;       // towards the sun
uniform vec3 u_sunColor;     // black: no sun disc
uniform float u_sunSize;     // angular radius, radians
uniform float u_cloudCover;  // 0 clear .. 1 overcast; below 0 no clouds
uniform vec3 u_cloudColor;
uniform float u_cloudScale;
uniform vec4 u_fog;          // rgb fog colour, a: how far the horizon melts into it (0 none)
uniform int u_glowMask;
out vec4 o_color;

float Hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}
float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  float a = Hash(i), b = Hash(i + vec2(1.0, 0.0)), c = Hash(i + vec2(0.0, 1.0)), d = Hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}
float Fbm(vec2 p) {
  float v = 0.0, a = 0.5;
  for (int i = 0; i < 4; ++i) {
    v += a * Noise(p);
    p = p * 2.03 + vec2(17.1, 9.2);
    a *= 0.5;
  }
  return v;
}

void main() {
  vec4 farP = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
  vec4 nearP = u_invViewProj * vec4(v_ndc, -1.0, 1.0);
  vec3 dir = normalize(farP.xyz / farP.w - nearP.xyz / nearP.w);
  float y = dir.y;
  vec3 c;
  if (y >= 0.0) c = mix(u_horizonColor, u_skyColor, pow(y, 1.0 / max(u_exponent, 0.01)));
  else c = mix(u_horizonColor, u_groundColor, clamp(sqrt(-y * 4.0), 0.0, 1.0));
  float glow = 0.0;
  float sunAmount = max(dot(dir, u_sunDir), 0.0);
  if (u_sunSize > 0.0) {
    // A soft halo around the sun, then the disc with a bright core.
    c += u_sunColor * 0.25 * pow(sunAmount, 64.0);
    float ang = acos(clamp(dot(dir, u_sunDir), -1.0, 1.0));
    float disc = 1.0 - smoothstep(u_sunSize * 0.8, u_sunSize, ang);
    c = mix(c, u_sunColor * 1.6, disc);
    glow = disc;
  }
  if (u_cloudCover >= 0.0 && y > 0.0) {
    // Clouds on a flat layer overhead, thinning out towards the horizon.
    vec2 uv = dir.xz / (y + 0.08) * u_cloudScale;
    float n = Fbm(uv + vec2(u_cameraPos.x, u_cameraPos.z) * 0.002);
    float cover = 1.0 - u_cloudCover;
    float density = smoothstep(cover, cover + 0.35, n) * smoothstep(0.0, 0.25, y);
    float shade = 0.82 + 0.18 * smoothstep(cover, cover + 0.5, Fbm(uv * 1.7 + 3.1));
    vec3 cloud = u_cloudColor * shade + u_sunColor * 0.15 * pow(sunAmount, 8.0);
    c = mix(c, cloud, density * 0.9);
    glow *= 1.0 - density;
  }
  // The horizon melts into the fog, so far geometry fades into the sky seamlessly.
  // Below the horizon the far ground is fog; looking further down some of the
  // ground colour shows through, so a level without a floor still has a below.
  if (u_fog.a > 0.0) {
    float band = y >= 0.0 ? 1.0 - smoothstep(0.0, 0.25 * u_fog.a, y) : 1.0 - 0.6 * smoothstep(0.02, 0.6, -y);
    c = mix(c, u_fog.rgb, band);
  }
  o_color = vec4(c, u_glowMask == 1 ? glow : 1.0);
}
)";

// Shadow casters: depth only.
inline constexpr const char* kDepthVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_position;
)" HW_GLSL_INSTANCES R"(
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * (u_instance[gl_InstanceID * 2] * vec4(a_position, 1.0)); }
)";

// The colour is a constant because the pass is there for its depth, which the rasteriser writes by
// itself. No texture is read and nothing is discarded, so a caster shadows with its full mesh
// shape, see-through texels included. A fragment shader in ES 3.00 has no default float precision,
// so the precision line is required; mediump is enough here, since the depth comes from the highp
// positions of kDepthVertex.
inline constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// Full-screen passes: one triangle, v_uv 0..1 across the source rectangle.
inline constexpr const char* kPostVertex = R"(#version 300 es
precision highp float;
uniform vec4 u_srcRect;  // uv offset xy, uv scale zw
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  v_uv = u_srcRect.xy + (p * 0.5 + 0.5) * u_srcRect.zw;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Bright pass and first downsample: glowing surfaces (mask in alpha) and
// whatever is brighter than the threshold.
inline constexpr const char* kBloomPrefilterFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D u_src;
uniform vec2 u_texel;       // source texel size
uniform vec2 u_threshold;   // threshold, soft knee
out vec4 o_color;
vec3 Pick(vec4 s) {
  float br = max(s.r, max(s.g, s.b));
  float soft = clamp(br - u_threshold.x + u_threshold.y, 0.0, 2.0 * u_threshold.y);
  soft = soft * soft / (4.0 * u_threshold.y + 1e-4);
  float w = max(soft, br - u_threshold.x) / max(br, 1e-4);
  return s.rgb * max(w, s.a);
}
void main() {
  vec3 c = Pick(texture(u_src, v_uv + u_texel * vec2(-1.0, -1.0)));
  c += Pick(texture(u_src, v_uv + u_texel * vec2(1.0, -1.0)));
  c += Pick(texture(u_src, v_uv + u_texel * vec2(-1.0, 1.0)));
  c += Pick(texture(u_src, v_uv + u_texel * vec2(1.0, 1.0)));
  o_color = vec4(c * 0.25, 1.0);
}
)";

// Separable blur, nine texels wide in five linear taps.
inline constexpr const char* kBloomBlurFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D u_src;
uniform vec2 u_step;  // one texel along the blur direction
out vec4 o_color;
void main() {
  vec3 c = texture(u_src, v_uv).rgb * 0.2270270;
  c += texture(u_src, v_uv + u_step * 1.3846154).rgb * 0.3162162;
  c += texture(u_src, v_uv - u_step * 1.3846154).rgb * 0.3162162;
  c += texture(u_src, v_uv + u_step * 3.2307692).rgb * 0.0702703;
  c += texture(u_src, v_uv - u_step * 3.2307692).rgb * 0.0702703;
  o_color = vec4(c, 1.0);
}
)";

// Scene + bloom, tone-mapped to the screen, with FXAA when asked.
inline constexpr const char* kCompositeFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D u_scene;
uniform sampler2D u_bloom;
uniform vec2 u_texel;      // scene texel size
uniform float u_bloomIntensity;  // 0: no bloom
uniform int u_fxaa;
uniform float u_exposure;
uniform int u_toneMap;     // 0: the scene buffer holds screen colours already
out vec4 o_color;

// Identity up to the knee, then a soft shoulder, so ordinary colours stay exactly
// as the materials say and only what is brighter than white gets squeezed. The
// shoulder works on the brightest channel and scales the colour as a whole: a
// glow brighter than white keeps its hue instead of each channel clipping to a
// white blot.
vec3 ToneMap(vec3 c) {
  const float k = 0.85;
  const float room = 0.4;   // the shoulder approaches k + room (clipped at 1)
  float m = max(c.r, max(c.g, c.b));
  if (m <= k) return c;
  float over = m - k;
  return c * (min(k + room * over / (over + room), 1.0) / m);
}
float Luma(vec3 c) { return dot(min(c, vec3(1.0)), vec3(0.299, 0.587, 0.114)); }

vec3 Fxaa(vec2 uv) {
  vec3 rgbNW = texture(u_scene, uv + vec2(-1.0, -1.0) * u_texel).rgb;
  vec3 rgbNE = texture(u_scene, uv + vec2(1.0, -1.0) * u_texel).rgb;
  vec3 rgbSW = texture(u_scene, uv + vec2(-1.0, 1.0) * u_texel).rgb;
  vec3 rgbSE = texture(u_scene, uv + vec2(1.0, 1.0) * u_texel).rgb;
  vec3 rgbM = texture(u_scene, uv).rgb;
  float lNW = Luma(rgbNW), lNE = Luma(rgbNE), lSW = Luma(rgbSW), lSE = Luma(rgbSE), lM = Luma(rgbM);
  float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
  float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
  if (lMax - lMin < max(0.0312, lMax * 0.125)) return rgbM;
  vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
  float rcpMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * rcpMin, vec2(-8.0), vec2(8.0)) * u_texel;
  vec3 a = 0.5 * (texture(u_scene, uv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(u_scene, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(u_scene, uv - dir * 0.5).rgb + texture(u_scene, uv + dir * 0.5).rgb);
  float lB = Luma(b);
  return (lB < lMin || lB > lMax) ? a : b;
}

void main() {
  // The scene buffer is the screen's size: without FXAA each pixel is fetched as it is.
  vec3 c = u_fxaa == 1 ? Fxaa(v_uv) : texelFetch(u_scene, ivec2(gl_FragCoord.xy), 0).rgb;
  if (u_bloomIntensity > 0.0) c += texture(u_bloom, v_uv).rgb * u_bloomIntensity;
  o_color = vec4(u_toneMap == 1 ? ToneMap(c * u_exposure) : c, 1.0);
}
)";

#undef HW_GLSL_INSTANCES
#undef HW_GLSL_MATERIAL

}  // namespace hw::glsrc
