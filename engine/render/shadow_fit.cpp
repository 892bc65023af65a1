/*
 * Computes the orthographic matrix that covers one slice of a camera's view with a shadow map, and
 * the distances at which the slices meet. The slice is wrapped in a sphere, the sphere's centre is
 * snapped to the texel grid in light space, and the matrix is written out from the light's axes.
 * Both functions work from their arguments alone.
 */
#include "engine/render/shadow_fit.h"

#include <algorithm>
#include <cmath>

namespace hw {

ShadowCascade FitShadowCascade(const CameraView& cam, float aspect, float nearD, float farD, Vec3 lightDirection,
                               int mapSize, float casterReach) {
  ShadowCascade out;
  // These floors keep the divisions below valid: the texel size divides by the map size and the
  // sphere's centre by the slice's depth.
  mapSize = std::max(16, mapSize);
  nearD = std::max(0.0f, nearD);
  farD = std::max(nearD + 0.01f, farD);
  // The eight corners of the slice in world space.
  Vec3 fwd = cam.Forward(), up = cam.Up(), right = cam.Right();
  Vec3 corners[8];
  for (int i = 0; i < 8; ++i) {
    float d = (i & 4) ? farD : nearD;
    float hh = cam.orthographic ? cam.orthographicSize : d * std::tan(cam.fieldOfView * kDeg2Rad * 0.5f);
    float hw = hh * aspect;
    float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f;
    corners[i] = cam.position + fwd * d + right * (sx * hw) + up * (sy * hh);
  }
  // Bounding sphere: its centre on the view axis where the near and far corners are
  // equally far away, which is tighter than the corners' average for wide slices.
  float hhN = cam.orthographic ? cam.orthographicSize : nearD * std::tan(cam.fieldOfView * kDeg2Rad * 0.5f);
  float hhF = cam.orthographic ? cam.orthographicSize : farD * std::tan(cam.fieldOfView * kDeg2Rad * 0.5f);
  float rn2 = hhN * hhN * (1 + aspect * aspect), rf2 = hhF * hhF * (1 + aspect * aspect);
  // Solves (t - near)^2 + rn2 = (far - t)^2 + rf2 for t. With a 90 degree view, aspect 1 and a
  // slice from 0 to 40 it gives (1600 + 3200) / 80 = 60, which the clamp brings back to 40, on the
  // far plane.
  float t = std::clamp((farD * farD - nearD * nearD + rf2 - rn2) / (2.0f * (farD - nearD)), nearD, farD);
  Vec3 center = cam.position + fwd * t;
  float radius = 0;
  for (const Vec3& c : corners) radius = std::max(radius, (c - center).Magnitude());
  // Whole units so the size never wobbles with rounding.
  radius = std::ceil(radius);

  Vec3 f = lightDirection.SqrMagnitude() > 1e-12f ? lightDirection.Normalized() : Vec3{0, -1, 0};
  // A light that is nearly vertical would be almost parallel to the Y axis and leave the cross
  // product without a direction, so X takes over.
  Vec3 helper = std::fabs(f.y) > 0.99f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  Vec3 r = Vec3::Cross(helper, f).Normalized();
  Vec3 u = Vec3::Cross(f, r);
  float texel = 2.0f * radius / static_cast<float>(mapSize);
  // Only the two axes across the map are snapped; depth has no texels to line up with.
  float cx = std::floor(Vec3::Dot(center, r) / texel) * texel;
  float cy = std::floor(Vec3::Dot(center, u) / texel) * texel;
  float cz = Vec3::Dot(center, f);
  // The light travels along f, so smaller values are nearer to it and the reach extends that side
  // only. Radius 57 and reach 60 give a range from cz - 117 to cz + 57.
  float zNear = cz - radius - casterReach, zFar = cz + radius;
  float zMid = 0.5f * (zNear + zFar), zHalf = 0.5f * (zFar - zNear);

  Mat4 m;
  m.at(0, 0) = r.x / radius; m.at(0, 1) = r.y / radius; m.at(0, 2) = r.z / radius; m.at(0, 3) = -cx / radius;
  m.at(1, 0) = u.x / radius; m.at(1, 1) = u.y / radius; m.at(1, 2) = u.z / radius; m.at(1, 3) = -cy / radius;
  m.at(2, 0) = f.x / zHalf;  m.at(2, 1) = f.y / zHalf;  m.at(2, 2) = f.z / zHalf;  m.at(2, 3) = -zMid / zHalf;
  m.at(3, 0) = 0; m.at(3, 1) = 0; m.at(3, 2) = 0; m.at(3, 3) = 1;
  out.viewProj = m;
  out.center = center;
  out.radius = radius;
  out.texelSize = texel;
  return out;
}

// Cascade i runs from the split of i - 1 to the split of i, which is why -1 gives the near clip.
// With two cascades, near 0 and distance 60 the splits are 0, 15 and 60.
float CascadeSplit(int cascade, int count, float nearClip, float shadowDistance) {
  if (cascade < 0) return nearClip;
  if (count <= 1 || cascade >= count - 1) return shadowDistance;
  return nearClip + (shadowDistance - nearClip) * 0.25f;
}

}  // namespace hw
