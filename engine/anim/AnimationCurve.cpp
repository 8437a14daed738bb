/*
 * Evaluates a curve through time-ordered keys and reads and writes those keys as JSON. Evaluate
 * settles times outside the keys itself, finds the two neighbours of any other time by binary
 * search and lets Segment blend between them. The search needs ascending keys: the constructor
 * sorts what code passes in, while the list codec insists on sorted data.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

namespace {

float Segment(const Keyframe& a, const Keyframe& b, float t) {
    const float dt = b.time - a.time;
    // The negated test also catches a NaN gap, so the divisions by dt below only see a positive
    // one.
    if (!(dt > 0.0f)) return b.value;
    // A step holds a's value right up to b; at b's own time Evaluate has already moved on to b.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float s = (t - a.time) / dt;
    // Straight segments are lerped directly: Hermite would be off by rounding in the last bits.
    const float slope = (b.value - a.value) / dt;
    if (a.outTangent == slope && b.inTangent == slope) return a.value + s * (b.value - a.value);
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Cubic Hermite weights for the two values and two slopes. Slopes are per unit of time while s
    // runs from 0 to 1, hence the factor dt. With flat ends from 0 to 1, s = 0.25 gives h01 =
    // 0.15625, a slow start, and s = 0.5 gives 0.5.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (!(t > keys.front().time)) return keys.front().value;  // NaN reads as the start too
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. The checks above rule out both ends, so next - 1 and next
    // are valid. Among keys of equal time the last one starts the segment, which makes a jump.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    return Segment(*(next - 1), *next, t);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Both tangents equal the segment's own slope, which leads Segment to its straight-line case.
    // Equal times would divide by zero, so they get slope 0.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

void Codec<Keyframe>::Read(Keyframe& out, const Json& j, LoadContext& ctx) {
    Keyframe k;
    if (j.is_array()) {
        if (j.size() != 2 && j.size() != 4) ctx.Fail("a key [time, value] or [time, value, inTangent, outTangent]");
        // Slots follow the array order; a two-number key leaves both tangents at 0, flat on either
        // side.
        float* slots[] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
        for (std::size_t i = 0; i < j.size(); ++i) {
            LoadContext::PathScope s(ctx, i);
            Codec<float>::Read(*slots[i], j[i], ctx);
        }
    } else if (j.is_object()) {
        const std::pair<const char*, float*> fields[] = {
            {"time", &k.time}, {"value", &k.value}, {"inTangent", &k.inTangent}, {"outTangent", &k.outTangent}};
        for (auto it = j.begin(); it != j.end(); ++it) {
            LoadContext::PathScope s(ctx, it.key());
            auto f = std::find_if(std::begin(fields), std::end(fields), [&](auto& p) { return it.key() == p.first; });
            if (f == std::end(fields)) ctx.Fail("a key member (time, value, inTangent, outTangent)");
            Codec<float>::Read(*f->second, it.value(), ctx);
        }
        if (!j.contains("time") || !j.contains("value")) ctx.Fail("a key with \"time\" and \"value\"");
    } else {
        ctx.Fail("a key [time, value, inTangent, outTangent]");
    }
    out = k;
}

Json Codec<Keyframe>::Write(const Keyframe& k) { return Json::array({k.time, k.value, k.inTangent, k.outTangent}); }

void Codec<std::vector<Keyframe>>::Read(std::vector<Keyframe>& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("an array of keys");
    std::vector<Keyframe> tmp(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        LoadContext::PathScope s(ctx, i);
        Codec<Keyframe>::Read(tmp[i], j[i], ctx);
        // Equal times pass, so two keys at 0.5 can describe a jump.
        if (i > 0 && tmp[i].time < tmp[i - 1].time) ctx.Fail("keys in ascending time order");
    }
    // The caller's list is replaced only after every key has been read.
    out = std::move(tmp);
}

Json Codec<std::vector<Keyframe>>::Write(const std::vector<Keyframe>& keys) {
    Json a = Json::array();
    for (const Keyframe& k : keys) a.push_back(Codec<Keyframe>::Write(k));
    return a;
}

ENGINE_RECORD(AnimationCurve) { b.Field("keys", &AnimationCurve::keys); }

}  // namespace engine
