#pragma once
#include <cctype>
#include <string>

#include <btBulletCollisionCommon.h>

// Poses and case names shared by the tests that drive Bullet's shapes directly.
namespace physics_test {

inline btTransform At(const btVector3& p, const btQuaternion& q = btQuaternion::getIdentity()) { return btTransform(q, p); }
inline btQuaternion About(const btVector3& axis, float degrees) { return btQuaternion(axis, degrees * SIMD_RADS_PER_DEG); }
inline const btVector3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

/// A table case's name as a test name: anything but letters and digits becomes '_'.
inline std::string CaseName(std::string name) {
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

}  // namespace physics_test
