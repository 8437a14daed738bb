#pragma once

namespace kitrace {

/// How far the start-up wait for an A/B value has got, for the boot screen's progress bar.
struct WaitForAbTestProgress {
    float t = 0.0f;  ///< 0 to 1
};

}  // namespace kitrace
