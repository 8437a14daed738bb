#include "engine/physics/BoxSeparation.h"

#include <algorithm>
#include <cmath>

namespace engine {

float BoxCoreSeparation(const btBoxShape& a, const btTransform& poseA, const btBoxShape& b, const btTransform& poseB) {
    const btMatrix3x3& ra = poseA.getBasis();
    const btMatrix3x3& rb = poseB.getBasis();
    const btVector3 ea = a.getHalfExtentsWithoutMargin();
    const btVector3 eb = b.getHalfExtentsWithoutMargin();
    const btVector3 d = poseB.getOrigin() - poseA.getOrigin();
    btVector3 axA[3], axB[3];
    for (int i = 0; i < 3; ++i) {
        axA[i] = ra.getColumn(i);
        axB[i] = rb.getColumn(i);
    }
    float best = -1e30f;
    auto test = [&](const btVector3& axis) {
        const btScalar len = axis.length();
        if (len < 1e-6f) return;  // parallel edges: their cross product is no axis
        const btVector3 l = axis / len;
        btScalar reach = 0;
        for (int i = 0; i < 3; ++i) reach += ea[i] * std::fabs(axA[i].dot(l)) + eb[i] * std::fabs(axB[i].dot(l));
        best = std::max(best, static_cast<float>(std::fabs(d.dot(l)) - reach));
    };
    for (int i = 0; i < 3; ++i) test(axA[i]);
    for (int i = 0; i < 3; ++i) test(axB[i]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) test(axA[i].cross(axB[j]));
    return best;
}

}  // namespace engine
