#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};       ///< pixels, origin bottom-left (y up), like the game's screen maths
    Vector2 deltaPosition{0, 0};  ///< since the previous logic frame
    TouchPhase phase = TouchPhase::Began;
};

/// Raw pointer events from the window, a script or a test; queued and applied at the next
/// logic frame's input snapshot so every frame sees one consistent state.
struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel } kind = Kind::Down;
    int fingerId = 0;             ///< 0 for the mouse
    Vector2 position{0, 0};       ///< pixels, origin bottom-left
};

/// Mouse and touch unified: one primary pointer plus the touches with phases, sampled once per
/// logic frame (step 2 of the frame). Read-only for game code.
class Input {
public:
    // The snapshot of the current logic frame.
    static bool GetMouseButton(int button = 0);      ///< primary pointer held
    static bool GetMouseButtonDown(int button = 0);  ///< pressed this frame
    static bool GetMouseButtonUp(int button = 0);    ///< released this frame
    static Vector2 mousePosition();                  ///< pixels, origin bottom-left
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool GetKeyDown(int sdlKeycode);          ///< keys pressed this frame (debug keys)

    // Feeding events (window, --script, tests). Thread: main only.
    static void Queue(const PointerEvent& e);
    static void QueueKey(int sdlKeycode);
    /// Applies queued events to form this frame's snapshot (called by the input system).
    static void Snapshot();
    static void Reset();
    /// Size of the screen in pixels, for viewport maths.
    static Vector2 screenSize();
    static void SetScreenSize(Vector2 size);
};

}  // namespace engine
