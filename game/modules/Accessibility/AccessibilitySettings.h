#pragma once

namespace OstraModules::Accessibility {

/// The player's accessibility choices, kept in the preferences store so they survive a restart.
class AccessibilitySettings {
public:
    static constexpr const char* REDUCE_MOTION = "REDUCE_MOTION";
    static constexpr const char* SHAPE_MARKERS = "SHAPE_MARKERS";

    /// No speed lines and no bright flashes on pads and rings (the race plays the same).
    static bool ReduceMotion();
    static void SetReduceMotion(bool on);
    /// The race screen's racer markers differ by shape as well as colour.
    static bool ShapeMarkers();
    static void SetShapeMarkers(bool on);
};

}  // namespace OstraModules::Accessibility
