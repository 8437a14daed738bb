#pragma once
#include <cstdint>

namespace engine {

/// Game time as the frame loop advances it. Logic runs at a fixed 60 frames per second, so
/// deltaTime is exactly timeScale / 60 in every frame, headless or not.
struct Time {
    static constexpr float kFixedStep = 1.0f / 60.0f;  ///< seconds of one logic frame at time scale 1

    static inline float timeScale = 1.0f;     ///< game time per real time; 0 pauses game time
    static inline float deltaTime = kFixedStep;  ///< game seconds of the current frame
    static inline float unscaledDeltaTime = kFixedStep;
    static inline double timeAsDouble = 0.0;  ///< game seconds since the engine started
    static inline float time = 0.0f;
    static inline double unscaledTime = 0.0;
    static inline std::uint64_t frameCount = 0;  ///< logic frames run so far, the current one included
    static inline int targetFrameRate = 60;      ///< requested draw rate; logic stays at 60

    static void Reset() {
        timeScale = 1.0f;
        deltaTime = unscaledDeltaTime = kFixedStep;
        timeAsDouble = unscaledTime = 0.0;
        time = 0.0f;
        frameCount = 0;
        targetFrameRate = 60;
    }
};

/// How many logic frames to run for elapsed real seconds, carrying the remainder in accumulator.
/// At most maxSteps frames run; lag beyond that is dropped so a slow draw slows game time
/// instead of spiralling.
int LogicStepsFor(double& accumulator, double elapsedSeconds, double stepSeconds = 1.0 / 60.0, int maxSteps = 4);

/// The browser's cap: a page that draws in software takes 50-70 ms a frame while its logic
/// costs about a millisecond, so it catches up up to a quarter second per animation frame.
/// Only a longer stall (a hidden tab, a frozen page) or a step costing more than its 1/60 s
/// drops time.
constexpr int kPageCatchUpSteps = 15;

}  // namespace engine
