/*
 * Provides scalar helpers and plain value types for vectors, colours, quaternions and matrices,
 * with no shared state. The vector types build on the scalar helpers, and the quaternion code
 * builds on Vec3. Quaternions and matrices both act on a vector written to their right, so in a *
 * b the rotation or transform b happens first. Interpolation clamps t to 0..1 unless the name says
 * Unclamped. Smooth damping is the one operation that carries something from call to call, through
 * a velocity the caller must keep.
 */
#pragma once
// Small value types for positions, rotations and colours. Floats throughout, as
// the game's data is single precision.
//
// Euler angles are in degrees. The composition order is Z first, then X, then Y
// (rotation = Ry * Rx * Rz): roll, then pitch, then yaw, and eulerAngles() reads
// the same order back with each angle in 0..360.
#include <cmath>
#include <cstdint>
#include <cstring>

namespace hw {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// Both comparisons are false for NaN, so NaN passes through.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// Using floor makes negative input wrap upwards: -30 with length 360 gives 330. The clamp absorbs
// rounding at the ends; length must be positive.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// A triangle wave that folds the second half of each double period back: with length 3, t = 4
// gives 3 - |4 - 3| = 2.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
// Returning target once it is within reach prevents overshoot. A negative maxDelta moves away from
// target.
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + Sign(target - cur) * maxDelta;
}
// Shortest difference between two angles in degrees, in -180..180.
inline float DeltaAngle(float a, float b) {
  // From 350 to 10, the raw -340 wraps to 20; from 10 to 350, the 340 becomes -20.
  float d = Repeat(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
// The result is not wrapped: going from 350 to 10 ends at 370.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// A float is finite when its exponent bits are not all ones (NaN and the infinities).
inline bool IsFinite(float v) {
  // Copying the bytes is the well-defined way to read a float's bits.
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return (bits & 0x7F800000u) != 0x7F800000u;
}

// Critically damped spring towards a target; the usual game-engine smooth damp.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed = INFINITY) {
  // Keeps the division below away from zero.
  smoothTime = smoothTime < 0.0001f ? 0.0001f : smoothTime;
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // A cheap approximation of e^-x that stays within 0..1 for x >= 0, so long frames don't make the
  // spring blow up.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  // Limiting the distance the spring sees is what limits its speed; the infinite default leaves it
  // unlimited.
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  // The spring aims at a nearer point when the distance was clamped, while originalTo keeps the
  // real goal for the overshoot test.
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the result has passed the goal on the side away from the start; it then snaps to the
  // goal.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    // output equals originalTo by now, so the velocity becomes 0 and the next call starts at rest.
    velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
  }
  return output;
}

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  // The bound is on the squared distance, so points within about 1e-5 are equal. This is not
  // transitive: a chain of equal neighbours can have unequal ends.
  bool operator==(Vec2 o) const { float dx = x - o.x, dy = y - o.y; return dx * dx + dy * dy < 9.9999994e-11f; }
  bool operator!=(Vec2 o) const { return !(*this == o); }
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Equality is "close enough", as the game compares positions that way.
  bool operator==(Vec3 o) const { return (*this - o).SqrMagnitude() < 9.9999994e-11f; }
  bool operator!=(Vec3 o) const { return !(*this == o); }
  // Every index other than 0 and 1 reads z; there is no range check.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vec3 Normalized() const {
    float m = Magnitude();
    // Very short vectors become zero instead of being divided by almost nothing, so callers can
    // test for a zero result.
    return m > 1e-5f ? *this / m : Vec3{};
  }
  bool IsFinite() const { return hw::IsFinite(x) && hw::IsFinite(y) && hw::IsFinite(z); }
  static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Swapping the operands flips the sign; Up() crossed with Forward() is Right().
  static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
  static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { t = Clamp01(t); return a + (b - a) * t; }
  static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
    Vec3 d = target - cur;
    float m = d.Magnitude();
    // The zero test still matters when maxDelta is negative, since d / m would then divide by
    // zero.
    if (m <= maxDelta || m == 0.0f) return target;
    return cur + d / m * maxDelta;
  }
  static Vec3 SmoothDamp(Vec3 cur, Vec3 target, Vec3& vel, float smoothTime, float dt) {
    // Each axis is damped on its own with no speed limit, and vel must be passed back in on the
    // next call.
    return {hw::SmoothDamp(cur.x, target.x, vel.x, smoothTime, dt), hw::SmoothDamp(cur.y, target.y, vel.y, smoothTime, dt),
            hw::SmoothDamp(cur.z, target.z, vel.z, smoothTime, dt)};
  }
};
inline Vec3 operator*(float s, Vec3 v) { return v * s; }

// Channels are not clamped, so sums and products may leave 0..1. The default is opaque black.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // A colour times a number scales all four channels.
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  // Exact comparison, unlike the tolerant one of the vectors.
  bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Color& o) const { return !(*this == o); }
  static Color Lerp(Color x, Color y, float t) { t = Clamp01(t); return x + (y - x) * t; }
  static Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
  // sRGB transfer function per channel; alpha unchanged.
  static float LinearToGammaChannel(float v) {
    // A straight segment near black replaces the power curve; it ends at 12.92 * 0.0031308, about
    // 0.04045, which is the threshold of the reverse function.
    if (v <= 0.0031308f) return 12.92f * v;
    return 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
  }
  static float GammaToLinearChannel(float v) {
    if (v <= 0.04045f) return v / 12.92f;
    return std::pow((v + 0.055f) / 1.055f, 2.4f);
  }
  Color Gamma() const { return {LinearToGammaChannel(r), LinearToGammaChannel(g), LinearToGammaChannel(b), a}; }
  Color Linear() const { return {GammaToLinearChannel(r), GammaToLinearChannel(g), GammaToLinearChannel(b), a}; }
  // Hexcone HSV to RGB; h, s, v in 0..1.
  static Color HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1};
    // Hue is circular: -0.25 becomes 0.75, and 1 becomes 0, which is red again.
    h = h - std::floor(h);
    float h6 = h * 6.0f;
    // For a tiny negative hue the wrap can round to exactly 1, making h6 equal 6; the remainder
    // brings that back to sector 0.
    int i = static_cast<int>(std::floor(h6)) % 6;
    float f = h6 - std::floor(h6);
    // p is the lowest channel, q falls and t rises across a sector. Hue 0.25 at full s and v has i
    // = 1 and f = 0.5, giving (0.5, 1, 0).
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
      case 0: return {v, t, p, 1};
      case 1: return {q, v, p, 1};
      case 2: return {p, v, t, 1};
      case 3: return {p, q, v, 1};
      case 4: return {t, p, v, 1};
      default: return {v, p, q, 1};
    }
  }
  static void RGBToHSV(Color c, float& h, float& s, float& v) {
    float mx = std::fmax(c.r, std::fmax(c.g, c.b)), mn = std::fmin(c.r, std::fmin(c.g, c.b));
    v = mx;
    float d = mx - mn;
    // Black has no meaningful saturation, and the test avoids dividing by zero.
    s = mx > 0 ? d / mx : 0;
    // Greys have no hue, so 0 is reported before d is used as a divisor.
    if (d <= 0) { h = 0; return; }
    // Adding 6 keeps the hue from going negative when blue exceeds green: (1, 0, 0.5) gives 5.5,
    // then 0.917 after the division.
    if (mx == c.r) h = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
    else if (mx == c.g) h = (c.b - c.r) / d + 2.0f;
    else h = (c.r - c.g) / d + 4.0f;
    h /= 6.0f;
  }
};

// Rotation operations here expect unit length; the default value is the identity rotation.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  Quat operator*(const Quat& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  Vec3 operator*(Vec3 v) const {
    // v' = q v q^-1, expanded.
    Vec3 u{x, y, z};
    // A quarter turn about Y applied to (0,0,1) gives t = (1.414, 0, 0); adding t * w and u x t
    // yields (1,0,0), so positive yaw turns forward towards right.
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
  }
  bool IsFinite() const { return hw::IsFinite(x) && hw::IsFinite(y) && hw::IsFinite(z) && hw::IsFinite(w); }
  static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  Quat Normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
  }
  // This is the conjugate, which equals the inverse only at unit length.
  Quat Inverse() const { return Quat{-x, -y, -z, w}; }
  // Compares components of unit quaternions: q and -q rotate alike but are not equal here, whereas
  // Angle() reports 0 between them.
  bool operator==(const Quat& o) const { return Dot(*this, o) > 1.0f - 1e-6f; }
  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    // Half the angle is used because a quaternion acts on a vector from both sides.
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  // Z, then X, then Y (see the top of this file).
  static Quat Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
  }
  static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
  // Euler angles in degrees, each in 0..360.
  Vec3 EulerAngles() const {
    Quat q = Normalized();
    // Rotation matrix entries needed for the Y*X*Z decomposition.
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);  // row 1, column 2
    // Rounding can push the sine just past 1, for which asin would return NaN.
    float sx = Clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    ex = std::asin(sx);
    // Beyond this limit pitch is within about 0.8 degrees of straight up or down, where the terms
    // below all shrink towards zero and atan2 would mostly read rounding noise.
    if (std::fabs(sx) < 0.9999f) {
      float m02 = 2.0f * (q.x * q.z + q.w * q.y);
      float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
      float m10 = 2.0f * (q.x * q.y + q.w * q.z);
      float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
      ey = std::atan2(m02, m22);
      ez = std::atan2(m10, m11);
    } else {
      // Gimbal lock: roll folds into yaw.
      float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
      float m20 = 2.0f * (q.x * q.z - q.w * q.y);
      // With roll taken as 0, m00 and -m20 are the cosine and sine of the combined yaw.
      ey = std::atan2(-m20, m00);
      ez = 0.0f;
    }
    auto wrap = [](float deg) {
      float r = std::fmod(deg, 360.0f);
      // fmod keeps the sign, so -90 becomes 270. A tiny negative can round up to exactly 360 here,
      // which the next line turns into 0.
      if (r < 0) r += 360.0f;
      if (r >= 360.0f) r -= 360.0f;
      return r;
    };
    return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
  }
  static Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }
  static Quat SlerpUnclamped(Quat a, Quat b, float t) {
    float d = Dot(a, b);
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }  // the shorter way
    // At nearly equal rotations the sine used as divisor approaches zero, so a straight blend plus
    // normalising replaces it.
    if (d > 0.9995f) {
      return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.Normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    // The weights move along the arc at constant angular speed: t = 0 gives 1 and 0, while t = 0.5
    // with d = 0 gives 0.707 each.
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
  }
  static Quat Lerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    // Negating b keeps its rotation but makes the blend take the shorter way. Unlike Slerp, the
    // turning speed varies with t.
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.Normalized();
  }
  static float Angle(Quat a, Quat b) {
    // The absolute value treats q and -q as one rotation, and the cap keeps rounding from pushing
    // acos out of range.
    float d = std::fmin(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
  }
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
};

// Column-major 4x4 matrix, as GL expects.
struct Mat4 {
  // Starts as identity; TRS and Ortho write only the entries that differ and rely on the rest.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Column 3 occupies m[12] to m[14], which is where translation is stored.
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  static Mat4 Identity() { return {}; }
  Mat4 operator*(const Mat4& b) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int rr = 0; rr < 4; ++rr) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += at(rr, k) * b.at(k, c);
        r.at(rr, c) = s;
      }
    return r;
  }
  Vec3 MultiplyPoint(Vec3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // Affine matrices give w = 1 and skip the divide; w = 0 has no finite point, so the undivided
    // values are returned.
    if (w != 0.0f && w != 1.0f) { x /= w; y /= w; z /= w; }
    return {x, y, z};
  }
  // Leaves out column 3, so directions are rotated and scaled but not moved.
  Vec3 MultiplyVector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
  }
  // Each rotation column is multiplied by one scale factor, so a point is scaled first, then
  // rotated, then translated. q must have unit length.
  static Mat4 TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.at(0, 0) = (1 - 2 * (yy + zz)) * s.x; r.at(0, 1) = 2 * (xy - wz) * s.y;       r.at(0, 2) = 2 * (xz + wy) * s.z;
    r.at(1, 0) = 2 * (xy + wz) * s.x;       r.at(1, 1) = (1 - 2 * (xx + zz)) * s.y; r.at(1, 2) = 2 * (yz - wx) * s.z;
    r.at(2, 0) = 2 * (xz - wy) * s.x;       r.at(2, 1) = 2 * (yz + wx) * s.y;       r.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
    return r;
  }
  static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    Mat4 r;
    // Cotangent of half the vertical angle; 90 degrees gives 1.
    float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    r.m[0] = f / aspect; r.m[5] = f;
    // The -1 copies -z into w, so visible points lie at negative z. With near 1 and far 3, m[10]
    // is -2 and m[14] is -3: z = -1 maps to depth -1 and z = -3 to 3 / 3 = 1.
    r.m[10] = (zFar + zNear) / (zNear - zFar); r.m[11] = -1;
    // Identity left a 1 in m[15], which must be cleared so that w depends on z alone.
    r.m[14] = 2 * zFar * zNear / (zNear - zFar); r.m[15] = 0;
    return r;
  }
  static Mat4 Ortho(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    // Scales each range to a width of 2 and then centres it: l = 0 and rt = 4 give 0.5 and -1, so
    // x = 4 maps to 1. Opposite bounds must differ.
    r.m[0] = 2 / (rt - l); r.m[5] = 2 / (t - b); r.m[10] = -2 / (f - n);
    r.m[12] = -(rt + l) / (rt - l); r.m[13] = -(t + b) / (t - b); r.m[14] = -(f + n) / (f - n);
    return r;
  }
  Mat4 Inverse() const;
};

}  // namespace hw
