#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// RGBA colour with components in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    friend bool operator==(const Color&, const Color&) = default;
    static Color Lerp(const Color& a, const Color& b, float t);  ///< t clamped to [0, 1]
    static Color LerpUnclamped(const Color& a, const Color& b, float t);
};

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

/// Rotation from Euler angles in degrees, applied z first, then x, then y (the game's convention).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
/// Euler angles in degrees of a rotation, each in [0, 360), inverse of Euler().
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// Rotation that looks along forward with the given up direction (+z forward, +y up).
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));

float Clamp01(float v);
float Lerp(float a, float b, float t);           ///< t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);    ///< clamped to [0, 1]
float MoveTowards(float current, float target, float maxDelta);
float DeltaAngle(float current, float target);   ///< shortest signed difference in degrees, (-180, 180]
float Repeat(float t, float length);
/// Round half to even, as the game's lane and percentage maths expect.
int RoundToInt(float v);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
/// Component-wise interpolation the short way round, normalised; t is not clamped (cheap easing of
/// a rotation towards a target, frame by frame).
Quaternion Nlerp(const Quaternion& a, Quaternion b, float t);

}  // namespace math
}  // namespace engine
