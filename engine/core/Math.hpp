/*
 * Provides the arithmetic for positions, colours, rectangles and 2D transforms as plain values:
 * operators return new values, and only the compound assignments change their operand. Equality on
 * these types is exact, component by component; Mathf::Approximately is the tolerant test for
 * single floats. Transforms are built by TRS, chained with the product and undone by Inverse. The
 * Lerp functions of the vector and colour types do not clamp t, whereas Mathf::Lerp does.
 */
#pragma once
// Small value types of the engine: vectors, colours, rectangles and 2D affine transforms.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace puddle {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vector2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Avoids the square root; compare it with a squared distance.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  // Vectors no longer than 1e-5 become zero instead of being divided by a tiny or zero length. (3,
  // 4) has length 5 and gives (0.6, 0.8).
  Vector2 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  // At t = 1.5 the result lies beyond b by half the distance from a to b.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engines authors know
  // Drops z silently, so a Vector3 passed through a Vector2 comes back with z = 0.
  constexpr operator Vector2() const { return {x, y}; }   // NOLINT
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Linear colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
  // The default is opaque white, which leaves another colour unchanged when multiplied, unlike the
  // zero default of the vectors.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBBAA
  static constexpr Color FromRgba32(uint32_t rgba) {
    // 0xFF800040 gives r = 1, g = 128/255 (about 0.502), b = 0 and a = 64/255 (about 0.251).
    return {((rgba >> 24) & 0xff) / 255.0f, ((rgba >> 16) & 0xff) / 255.0f, ((rgba >> 8) & 0xff) / 255.0f,
            (rgba & 0xff) / 255.0f};
  }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 Size() const { return {width, height}; }
  // The lower edges are inside and the upper ones outside, so a point on the border of two
  // adjoining rectangles belongs to one of them. A zero or negative width or height contains
  // nothing.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

// 2D affine transform: | a c tx |
//                      | b d ty |
struct Matrix3x2 {
  // (a, b) is where the x axis lands, (c, d) where the y axis lands, and (tx, ty) where the origin
  // lands. The defaults form the identity.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static constexpr Matrix3x2 Identity() { return {}; }
  // Scales first, then rotates, then translates. With t = (5, 0), 90 degrees and s = (2, 1), the
  // point (1, 0) becomes (2, 0), then (0, 2), then (5, 2), up to rounding.
  static Matrix3x2 TRS(Vector2 t, float degrees, Vector2 s) {
    float r = degrees * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  // The right-hand transform applies first: (A * B) maps a point through B and then A. To place a
  // child within its parent, put the parent on the left.
  constexpr Matrix3x2 operator*(const Matrix3x2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  constexpr Vector2 MultiplyPoint(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, as directions and offsets need; use MultiplyPoint for positions.
  constexpr Vector2 MultiplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  constexpr float Determinant() const { return a * d - b * c; }
  Matrix3x2 Inverse() const {
    float det = Determinant();
    // A collapsed transform, such as one with a zero scale on an axis, has no inverse. Callers
    // then get the identity, not an error, and must check Determinant themselves if the difference
    // matters.
    if (std::fabs(det) < 1e-12f) return Identity();
    float id = 1.0f / det;
    // The translation is carried back through the inverted axes: a uniform scale of 2 with tx = 6
    // inverts to scale 0.5 and tx = -3, so 1 maps to 8 and back to 1.
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
  }
};

namespace Mathf {
// The upper bound is applied last, so hi is returned if lo exceeds it.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // Eases t so the slope is zero at both ends: t = 0.25 becomes 0.15625, and from 0 to 10 that
  // gives 1.5625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude, about 0.001 at 1000. The tiny fixed floor lets
  // two zeros match under the strict comparison, but 0 and 1e-6 still differ.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8.0f);
}
inline float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself prevents overshoot and rounding drift: from 0 to 10 in steps of 3
  // gives 3, 6, 9, 10. A negative maxDelta moves away from the target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace Mathf

}  // namespace puddle
