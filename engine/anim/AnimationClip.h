#pragma once
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/MathUtil.h"

namespace engine {

/// One key of a clip track: a time and a vector (an offset in units, or Euler angles in degrees).
struct ClipKey {
    float time = 0.0f;
    Vector3 value{0, 0, 0};
};

/// The motion of one named child of the animated object. Values are relative to the child's
/// rest pose, so one clip fits every character built from the same part names: `position` adds
/// to the rest position, `rotation` turns the part on top of its rest rotation about `pivot`
/// (a point in the part's own unscaled frame, so (0, 0.5, 0) is the top of a unit box: a
/// shoulder or a hip).
struct ClipTrack {
    std::string path;               ///< child path from the animated object; "" is the object itself
    Vector3 pivot{0, 0, 0};         ///< part-local point that stays put while the part turns
    std::vector<ClipKey> position;  ///< [time, x, y, z] offsets, ascending time
    std::vector<ClipKey> rotation;  ///< [time, x, y, z] Euler degrees, ascending time

    static Vector3 Sample(const std::vector<ClipKey>& keys, float time);
};

/// Keyframed motion authored as data (assets/clips/<Name>.json):
///     { "type": "AnimationClip", "length": 0.5, "loop": true,
///       "tracks": [ { "path": "ArmL", "pivot": [0, 0.5, 0], "rotation": [[0, 40, 0, 0], [0.25, -40, 0, 0], [0.5, 40, 0, 0]] } ] }
/// Keys are interpolated linearly; before the first key a track holds the first value, after
/// the last the last one. A looping clip wraps its time at `length`.
class AnimationClip : public DataAsset {
public:
    float length = 1.0f;  ///< seconds
    bool loop = false;
    std::vector<ClipTrack> tracks;

    /// Clip time for a state that has played `elapsed` seconds.
    float WrapTime(float elapsed) const;
};

template <> struct Codec<ClipKey> {
    static void Read(ClipKey& out, const Json& j, LoadContext& ctx);
    static Json Write(const ClipKey& k);
};

}  // namespace engine
