#include "engine/physics/BoxSeparation.h"

#include <algorithm>
#include <cmath>

namespace engine {

float BoxCoreSeparation(const btBoxShape& a, const btTransform& poseA, const btBoxShape& b, const btTransform& poseB,
                        float enough) {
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
    // |cos| between the axes of a and b: on a face axis the other box reaches that far per extent.
    btScalar cosAB[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) cosAB[i][j] = std::fabs(axA[i].dot(axB[j]));
    float best = -1e30f;
    // True once an axis shows a gap above `enough`: the rest cannot lower the answer below it.
    auto keep = [&](btScalar gap) {
        best = std::max(best, static_cast<float>(gap));
        return best > enough;
    };
    for (int i = 0; i < 3; ++i)
        if (keep(std::fabs(d.dot(axA[i])) - (ea[i] + eb[0] * cosAB[i][0] + eb[1] * cosAB[i][1] + eb[2] * cosAB[i][2])))
            return best;
    for (int j = 0; j < 3; ++j)
        if (keep(std::fabs(d.dot(axB[j])) - (eb[j] + ea[0] * cosAB[0][j] + ea[1] * cosAB[1][j] + ea[2] * cosAB[2][j])))
            return best;
    // Edge against edge: normalised explicitly, so nearly parallel edges still give a true axis.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const btVector3 axis = axA[i].cross(axB[j]);
            const btScalar len = axis.length();
            if (len < 1e-6f) continue;  // parallel edges: their cross product is no axis
            const btVector3 l = axis / len;
            btScalar reach = 0;
            for (int k = 0; k < 3; ++k) reach += ea[k] * std::fabs(axA[k].dot(l)) + eb[k] * std::fabs(axB[k].dot(l));
            if (keep(std::fabs(d.dot(l)) - reach)) return best;
        }
    return best;
}

bool BoxCoreHolds(const btBoxShape& box, const btTransform& pose, const btVector3& point, float depth) {
    const btVector3 local = pose.invXform(point);
    const btVector3 e = box.getHalfExtentsWithoutMargin();
    return std::fabs(local.x()) <= e.x() - depth && std::fabs(local.y()) <= e.y() - depth &&
           std::fabs(local.z()) <= e.z() - depth;
}

}  // namespace engine
