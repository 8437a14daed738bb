/*
 * Samples keyframed offsets and rotations and converts keys to and from JSON. Playback first turns
 * elapsed time into clip time with WrapTime, then hands that time and one of a track's key lists
 * to Sample. Keys must ascend in time, since Sample takes the first key at or after the time as
 * its segment's end.
 */
#include "engine/anim/AnimationClip.h"

#include <cmath>

#include "engine/core/Reflect.h"

namespace engine {

Vector3 ClipTrack::Sample(const std::vector<ClipKey>& keys, float time) {
    if (keys.empty()) return Vector3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const ClipKey& b = keys[i];
        if (time > b.time) continue;
        const ClipKey& a = keys[i - 1];
        const float span = b.time - a.time;
        // Keys of 40 at 0 and -40 at 0.25, sampled at 0.125, give t = 0.5 and the value 0.
        const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
        return a.value + (b.value - a.value) * t;
    }
    return keys.back().value;
}

float AnimationClip::WrapTime(float elapsed) const {
    // No clamp is needed for a clip that does not loop: Sample holds the last key.
    if (!loop || length <= 0.0f) return elapsed;
    // With length 0.5, an elapsed 1.2 becomes 0.2, and exactly 0.5 becomes 0.
    return std::fmod(elapsed, length);
}

void Codec<ClipKey>::Read(ClipKey& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != 4) ctx.Fail("a key [time, x, y, z]");
    float v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        LoadContext::PathScope s(ctx, i);
        v[i] = ReadFloat(j[i], ctx, "a key [time, x, y, z] of numbers");
    }
    out.time = v[0];
    out.value = Vector3(v[1], v[2], v[3]);
}

Json Codec<ClipKey>::Write(const ClipKey& k) { return Json::array({k.time, k.value.x, k.value.y, k.value.z}); }

}  // namespace engine

using engine::AnimationClip;
using engine::ClipTrack;
ENGINE_RECORD(ClipTrack) {
    b.Field("path", &ClipTrack::path)
        .Field("pivot", &ClipTrack::pivot)
        .Field("position", &ClipTrack::position)
        .Field("rotation", &ClipTrack::rotation);
}
ENGINE_RECORD(AnimationClip) {
    b.Field("length", &AnimationClip::length).Range(0, 3600).Field("loop", &AnimationClip::loop).Field("tracks", &AnimationClip::tracks);
}
