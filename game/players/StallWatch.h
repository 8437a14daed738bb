#pragma once
#include "engine/core/MathUtil.h"

namespace kitrace {

/// Tells when a racer on an errand has stopped getting anywhere: it has stayed within radius
/// (across the ground) of one spot for stallTime seconds. Moving farther than that counts as
/// progress and starts the watch over from the new spot. It only watches: it decides nothing.
class StallWatch {
public:
    StallWatch(double stallTime, float radius) : stallTime_(stallTime), radius_(radius) {}

    /// Starts watching from where the racer is now.
    void Restart(engine::Vector3 at, double now);
    /// Feeds the racer's position at game time now; true while it has been held for stallTime.
    /// The first call after construction starts the watch.
    bool Stalled(engine::Vector3 at, double now);

private:
    double stallTime_;
    float radius_;
    engine::Vector3 anchor_{0, 0, 0};
    double since_ = 0.0;
    bool started_ = false;
};

}  // namespace kitrace
