#pragma once
#include "engine/anim/AnimationCurve.h"

namespace kitrace {

/// The curve to ease an obstacle's tween with: an authored curve without keys would read 0
/// everywhere and pin the obstacle to one end, so it eases linearly instead (none).
inline const engine::AnimationCurve* CurveOrLinear(const engine::AnimationCurve& curve) {
    return curve.keys.empty() ? nullptr : &curve;
}

}  // namespace kitrace
