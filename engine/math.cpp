/*
 * Vector stepping and quaternion arithmetic, with angles taken in degrees. The Euler builder
 * multiplies axis-angle quaternions, and in such a product the right-hand factor turns the vector
 * first. Zero-length axes and forward directions give a default-constructed quaternion instead of
 * a division by zero.
 */
#include "platform/math.h"

namespace platform {

Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxStep) {
    const Vector3 delta = target - current;
    const float length = delta.length();
    // The zero test still counts when maxStep is negative: a length of 0 gets past the first test
    // and would be divided by.
    if (length <= maxStep || length == 0.0f) return target;
    return current + delta * (maxStep / length);
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::rotate(const Vector3& v) const {
    const Vector3 u{x, y, z};
    // Short form of q * v * conjugate(q), which holds only for a unit quaternion.
    const Vector3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

Quaternion Quaternion::fromAxisAngle(const Vector3& axis, float degrees) {
    const float length = axis.length();
    if (length == 0.0f) return {};
    const float half = degrees * 0.5f * 3.14159265358979f / 180.0f;
    // Dividing by length normalises the axis: (0, 2, 0) at 90 degrees gives s = 0.354 and y =
    // 0.707.
    const float s = std::sin(half) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::fromEulerDegrees(const Vector3& d) {
    // Turns about z first, then x, then y.
    return fromAxisAngle({0, 1, 0}, d.y) * fromAxisAngle({1, 0, 0}, d.x) * fromAxisAngle({0, 0, 1}, d.z);
}

Quaternion Quaternion::lookRotation(const Vector3& forward, const Vector3& up) {
    const float fl = forward.length();
    if (fl == 0.0f) return {};
    const Vector3 f = forward * (1.0f / fl);
    Vector3 r = cross(up, f);
    float rl = r.length();
    if (rl < 1e-6f) {  // forward parallel to up: pick any right axis
        r = cross(Vector3{1, 0, 0}, f);
        rl = r.length();
    }
    r = r * (1.0f / rl);
    const Vector3 u = cross(f, r);
    // Rotation matrix with columns r, u, f, turned into a quaternion.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times the component it takes from the diagonal, picking a large
    // one to keep s away from zero. Half a turn about y has trace -1 and takes the m11 branch: s =
    // 4, y = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
}

}  // namespace platform
