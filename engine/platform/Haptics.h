#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace engine {

/// Pulse kinds of the haptics layer, in the platform's numbering.
enum class HapticTypes : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

/// The device's vibrator. Desktop machines have none, so this stands in for one: every pulse is
/// counted per kind, which tests and the debug console can read, and in a window run (where
/// someone watches) also written to the log as "Haptics: <kind>". Headless runs play thousands
/// of pulses, so there the log gets one Summary() line instead. Whether a vibrator is present
/// is a flag: on by default so the pulses show up on desktop, off with KITRACE_HAPTICS=0 or
/// SetSupported(false).
class Haptics {
public:
    static bool IsSupported();
    static void SetSupported(bool supported);
    /// Plays one pulse; on a device without a vibrator nothing happens and nothing is counted.
    static void Play(HapticTypes type);
    static int Count(HapticTypes type);
    static int TotalCount();
    static void ResetCounts();
    /// Log a line per pulse (the window run turns this on; off by default).
    static void SetLogEachPulse(bool on) { logEachPulse_ = on; }
    /// "Haptics: 12 pulses (LightImpact 10, Success 2)", or "Haptics: no pulses".
    static std::string Summary();
    static const char* Name(HapticTypes type);

private:
    static constexpr int kKinds = 10;
    static inline std::array<int, kKinds> counts_{};
    static inline int supported_ = -1;
    static inline bool logEachPulse_ = false;  ///< -1: not decided yet (read from the environment)
};

}  // namespace engine
