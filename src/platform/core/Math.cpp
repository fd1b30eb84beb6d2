#include "platform/core/Math.h"

namespace platform {

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    const float len = axis.length();
    if (len == 0.0f) {
        return {};
    }
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half) / len;
    return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

Quat Quat::euler(Vec3 d) {
    // z first, then x, then y: q = qy * qx * qz.
    return (axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z))
        .normalized();
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Quat Quat::normalized() const {
    const float n = std::sqrt(w * w + x * x + y * y + z * z);
    if (n == 0.0f) {
        return {};
    }
    return {w / n, x / n, y / n, z / n};
}

Vec3 Quat::rotate(Vec3 v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = Vec3::cross(u, v) * 2.0f;
    return v + t * w + Vec3::cross(u, t);
}

namespace {
float wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    // fmod can land exactly on 360 after the addition for tiny negatives.
    return r >= 360.0f ? 0.0f : r;
}
}  // namespace

Vec3 Quat::eulerAngles() const {
    // Inverse of qy * qx * qz, via the rotation matrix entries.
    const Quat q = normalized();
    const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ex = 0.0f;
    float ey = 0.0f;
    float ez = 0.0f;
    if (std::fabs(sinX) >= 0.99999f) {
        // Gimbal lock: put all the remaining turn into y.
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
             kRadToDeg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
             kRadToDeg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
             kRadToDeg;
    }
    return {wrap360(ex), wrap360(ey), wrap360(ez)};
}

float Quat::yawDegrees() const {
    const Vec3 f = rotate({0, 0, 1});
    return std::atan2(f.x, f.z) * kRadToDeg;
}

}  // namespace platform
