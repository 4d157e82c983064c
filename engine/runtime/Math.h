/*
 * Plain float arithmetic on small values, with no shared state. Vec2's operators feed its
 * interpolation and stepping helpers, while Affine2 builds a matrix from translation, rotation and
 * scale, applies it to points or vectors, chains it with another and inverts it. Mathf holds
 * scalar helpers, where Clamp01 limits Lerp and InverseLerp, and Repeat carries PingPong and
 * DeltaAngle.
 */
#pragma once
// Small value types and helpers shared by every engine module: 2D/3D vectors, colours,
// 2D affine transforms and rectangles. Angles are degrees, as the designer data writes them.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::runtime {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  constexpr Vec2& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const {
    float l = Length();
    // A vector of almost no length gives zero instead of a division by nearly nothing, so callers
    // can't count on a unit result.
    return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  // t is not clamped here, unlike in Mathf::Lerp: 1.5 goes half the distance past b.
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  static Vec2 MoveTowards(Vec2 cur, Vec2 target, float maxDelta) {
    Vec2 d = target - cur;
    float l = d.Length();
    // Returning the target itself ends the motion exactly and prevents overshoot; the second test
    // keeps the division below away from a zero length. From (0,0) to (3,4) with maxDelta 2, l is
    // 5 and the result is (1.2, 1.6).
    if (l <= maxDelta || l < 1e-6f) return target;
    return cur + d / l * maxDelta;
  }
  static constexpr Vec2 Zero() { return {0, 0}; }
  static constexpr Vec2 One() { return {1, 1}; }
  static constexpr Vec2 Right() { return {1, 0}; }
  static constexpr Vec2 Left() { return {-1, 0}; }
  static constexpr Vec2 Up() { return {0, 1}; }
  static constexpr Vec2 Down() { return {0, -1}; }
};
constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  // 0xRRGGBB or 0xRRGGBBAA written as a hex literal in designer data.
  static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
};

// Column-major 2D affine transform: | a c tx |
//                                   | b d ty |
struct Affine2 {
  // The defaults form the identity. (a, b) is where the x axis lands and (c, d) where the y axis
  // lands.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static Affine2 TRS(Vec2 t, float rotationDeg, Vec2 s) {
    float r = rotationDeg * kDeg2Rad;
    return TRS(t, std::cos(r), std::sin(r), s);
  }
  // The same matrix from a rotation's cosine and sine worked out earlier (a transform keeps them
  // while its angle stands).
  static constexpr Affine2 TRS(Vec2 t, float cs, float sn, Vec2 s) {
    // Scale acts first, then rotation, then translation. With t (5,0), 90 degrees and scale (2,1),
    // the point (1,0) becomes (2,0), then (0,2), then (5,2).
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out tx and ty, so directions and offsets turn and scale but do not shift.
  constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // The product applies o first and this matrix second, so a parent goes on the left of its child.
  constexpr Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine2 Inverse() const {
    float det = a * d - b * c;
    // A matrix flattened by a near-zero scale has no usable inverse and yields the identity, which
    // callers can't tell from a real result.
    if (std::fabs(det) < 1e-12f) return {};
    float id = 1.0f / det;
    Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The inverse offset is the old one sent through the inverted axes and negated, so r.a to r.d
    // must be set first. A pure shift by (5,0) gives tx = -5.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // x, y is the lower-left corner in world space
  // All four edges count as inside, so a point on an edge shared by two rectangles is in both.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  constexpr bool operator==(const Rect&) const = default;
};

namespace Mathf {
constexpr float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
constexpr int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
constexpr float InverseLerp(float a, float b, float v) {
  // Equal ends give 0 instead of dividing by zero. Reversed ends work too: a = 10, b = 0, v = 2.5
  // gives 0.75.
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
constexpr float Sign(float v) {
  // Zero counts as positive, so the result is never 0.
  return v >= 0 ? 1.0f : -1.0f;
}
inline bool Approximately(float a, float b) {
  // The tolerance is 1e-5 up to a magnitude of 1, then grows with a: at a = 1000 it is about 0.01.
  return std::fabs(a - b) < 1e-5f * std::max(1.0f, std::fabs(a));
}
inline int RoundToInt(float v) {
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  return static_cast<int>(std::lround(v));
}
inline int FloorToInt(float v) {
  // A bare cast would truncate towards zero; floor takes -1.5 to -2.
  return static_cast<int>(std::floor(v));
}
inline int CeilToInt(float v) {
  return static_cast<int>(std::ceil(v));
}
// Repeats t in [0, length).
inline float Repeat(float t, float length) {
  // floor, unlike fmod, brings negative input into range: t = -30 with length 360 gives 330.
  // length must not be zero.
  return t - std::floor(t / length) * length;
}
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2);
  // Folds a double-length cycle into a rise and a fall: with length 3, t = 4 gives 3 - |4 - 3| =
  // 2.
  return length - std::fabs(t - length);
}
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // Picks the shorter signed turn: from 10 to 350 the wrapped difference is 340, which becomes
  // -20.
  return d > 180.0f ? d - 360.0f : d;
}
}  // namespace Mathf

}  // namespace engine::runtime
