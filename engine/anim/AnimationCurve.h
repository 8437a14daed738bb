#pragma once
#include <vector>

#include "engine/core/Reflect.h"

namespace engine {

/// One key of a curve: where it sits and the slopes (value per unit of time) on either side.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   ///< slope arriving at the key
    float outTangent = 0.0f;  ///< slope leaving the key; an infinite slope holds the value (a step)
};

/// A curve through keys, cubic Hermite between neighbours, clamped to the first and last value
/// outside the keys. Used for easing tweens and for authored shapes of motion.
///
/// Data form (a field of type AnimationCurve, or a data asset of type "AnimationCurve"):
///     { "keys": [ [0, 0, 0, 0], [0.5, 1.2, 0, 0], [1, 1, 0, 0] ] }
/// each key [time, value] or [time, value, inTangent, outTangent], or an object with those four
/// names; keys in ascending time order.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;  ///< ascending time

    AnimationCurve() = default;
    /// Sorts the keys by time (keys of equal time keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keyframes);

    /// The curve's value at t; no keys give 0, t before the first key the first value, after the
    /// last key the last value (exactly).
    float Evaluate(float t) const;

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// From (t0, v0) to (t1, v1), flat at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
};

template <> struct Codec<Keyframe> {
    static void Read(Keyframe& out, const Json& j, LoadContext& ctx);
    static Json Write(const Keyframe& k);
};
/// A key list reads like any list and must be in ascending time order.
template <> struct Codec<std::vector<Keyframe>> {
    static void Read(std::vector<Keyframe>& out, const Json& j, LoadContext& ctx);
    static Json Write(const std::vector<Keyframe>& keys);
};

}  // namespace engine
