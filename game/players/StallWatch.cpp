#include "game/players/StallWatch.h"

namespace kitrace {

void StallWatch::Restart(engine::Vector3 at, double now) {
    anchor_ = at;
    since_ = now;
    started_ = true;
}

bool StallWatch::Stalled(engine::Vector3 at, double now) {
    // Height does not count: a racer bobbing on a crate's edge is as stuck as one on the ground.
    const engine::Vector3 moved(at.x - anchor_.x, 0.0f, at.z - anchor_.z);
    if (!started_ || glm::length(moved) > radius_) {
        Restart(at, now);
        return false;
    }
    return now - since_ >= stallTime_;
}

}  // namespace kitrace
