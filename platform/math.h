// Small value types for positions, directions and rotations in the game world, and
// the few operations scripts need on them. Used by every layer; kept free of any
// maths library so the game sees only these.
#pragma once

#include <cmath>

namespace platform {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const Vector2&) const = default;
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const Vector3&) const = default;
    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(const Vector3& a, const Vector3& b) { return (a - b).length(); }

// The point that lies at most maxStep along the straight line from current to target.
Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxStep);

// Unit quaternion; (0, 0, 0, 1) is no rotation.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    bool operator==(const Quaternion&) const = default;
    Quaternion operator*(const Quaternion& o) const;  // this rotation after o
    Vector3 rotate(const Vector3& v) const;

    // Rotation by Euler angles in degrees, applied z, then x, then y.
    static Quaternion fromEulerDegrees(const Vector3& degrees);
    static Quaternion fromAxisAngle(const Vector3& axis, float degrees);
    // The rotation whose forward axis (local +z) points along forward, with up as up.
    static Quaternion lookRotation(const Vector3& forward, const Vector3& up);
};

}  // namespace platform
