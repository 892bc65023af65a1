#pragma once
// GLSL sources of the GL backend, written for "#version 300 es" (desktop GL gets
// them patched to 330 core). Internal to engine/render.
namespace hw::glsrc {

inline constexpr const char* kMainVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec4 u_texST;  // xy scale, zw offset
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_normal = u_normalMatrix * a_normal;
  v_uv = a_uv * u_texST.xy + u_texST.zw;
  v_color = a_color;
  gl_Position = u_viewProj * world;
}
)";

inline constexpr const char* kMainFragment = R"(#version 300 es
precision highp float;
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform int u_lit;
uniform float u_gloss;
uniform vec3 u_lightDir;    // towards the light
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
uniform int u_fogMode;      // 0 none, 1 linear, 2 exp, 3 exp2
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;   // start, end, density
uniform int u_additive;
out vec4 o_color;
void main() {
  vec4 base = texture(u_tex, v_uv) * u_color * v_color;
  vec3 rgb = base.rgb;
  if (u_lit == 1) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float diff = max(dot(n, u_lightDir), 0.0);
    vec3 viewDir = normalize(u_cameraPos - v_worldPos);
    vec3 h = normalize(u_lightDir + viewDir);
    float shininess = mix(4.0, 128.0, u_gloss);
    float specular = u_gloss * 0.5 * pow(max(dot(n, h), 0.0), shininess) * step(0.0, dot(n, u_lightDir));
    rgb = base.rgb * (u_ambient + u_lightColor * diff) + u_lightColor * specular;
  }
  rgb += u_emission;
  if (u_fogMode != 0) {
    float d = length(u_cameraPos - v_worldPos);
    float f = 1.0;
    if (u_fogMode == 1) f = clamp((u_fogParams.y - d) / max(u_fogParams.y - u_fogParams.x, 0.0001), 0.0, 1.0);
    else if (u_fogMode == 2) f = exp(-u_fogParams.z * d);
    else f = exp(-(u_fogParams.z * d) * (u_fogParams.z * d));
    // Additive surfaces fade to nothing rather than to the fog colour.
    rgb = u_additive == 1 ? rgb * f : mix(u_fogColor, rgb, f);
  }
  o_color = vec4(rgb, base.a);
}
)";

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

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 v_ndc;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_skyColor;
uniform vec3 u_horizonColor;
uniform vec3 u_groundColor;
uniform float u_exponent;
out vec4 o_color;
void main() {
  vec4 farP = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
  vec4 nearP = u_invViewProj * vec4(v_ndc, -1.0, 1.0);
  vec3 dir = normalize(farP.xyz / farP.w - nearP.xyz / nearP.w);
  float y = dir.y;
  vec3 c;
  if (y >= 0.0) c = mix(u_horizonColor, u_skyColor, pow(y, 1.0 / max(u_exponent, 0.01)));
  else c = mix(u_horizonColor, u_groundColor, clamp(sqrt(-y * 4.0), 0.0, 1.0));
  o_color = vec4(c, 1.0);
}
)";

}  // namespace hw::glsrc
