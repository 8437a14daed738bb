#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

int LogicStepsFor(double& accumulator, double elapsedSeconds, double stepSeconds, int maxSteps) {
    accumulator += std::max(0.0, elapsedSeconds);
    // A hair of tolerance so a 60 Hz display with a jittery clock still gets one step per draw.
    const double tolerance = stepSeconds * 0.01;
    int steps = 0;
    while (accumulator + tolerance >= stepSeconds && steps < maxSteps) {
        accumulator -= stepSeconds;
        ++steps;
    }
    if (steps == maxSteps && accumulator >= stepSeconds) accumulator = 0.0;  // drop the lag
    if (accumulator < 0.0) accumulator = 0.0;
    return steps;
}

}  // namespace engine
