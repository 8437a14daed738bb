#pragma once
// Internal to engine/physics: a quick exact answer for the commonest overlap query, box against box.
#include "engine/physics/BulletConvert.h"

namespace engine {

/// The largest gap between the cores of two boxes (Bullet's boxes without their margins) along the
/// 15 separating axes: positive when they are that far apart at least, negative when the cores
/// overlap (then by at most that much along the shallowest axis).
float BoxCoreSeparation(const btBoxShape& a, const btTransform& poseA, const btBoxShape& b, const btTransform& poseB);

}  // namespace engine
