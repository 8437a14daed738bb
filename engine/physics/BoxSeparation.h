#pragma once
// Internal to engine/physics: a quick exact answer for the commonest overlap query, box against box.
#include <limits>

#include "engine/physics/BulletConvert.h"

namespace engine {

/// The largest gap between the cores of two boxes (Bullet's boxes without their margins) along the
/// 15 separating axes: positive when they are that far apart at least, negative when the cores
/// overlap (then by at most that much along the shallowest axis). The search stops at the first
/// axis whose gap exceeds `enough` and returns that gap: callers that only ask "apart by more than
/// this?" spare the remaining axes.
float BoxCoreSeparation(const btBoxShape& a, const btTransform& poseA, const btBoxShape& b, const btTransform& poseB,
                        float enough = std::numeric_limits<float>::infinity());

/// Whether `point` lies inside the box's core at least `depth` from its faces: then any box whose
/// core holds the point overlaps this one's by that much, with no axes to try.
bool BoxCoreHolds(const btBoxShape& box, const btTransform& pose, const btVector3& point, float depth);

}  // namespace engine
