#pragma once
#include <cstdint>
#include <map>

#include <SDL2/SDL_events.h>

#include "engine/core/MathUtil.h"

namespace engine {

/// Turns SDL mouse, touch and key events into Input's events: pixels with the origin at the
/// bottom left, the mouse as finger 0, each touch finger as a small number from 1 up. Events SDL
/// synthesises from the other device (touch-as-mouse, mouse-as-touch) are dropped, so one finger
/// is one pointer.
class SdlInputTranslator {
public:
    /// Sets SDL's hints so that neither device is mirrored into the other (before SDL_Init).
    static void ConfigureHints();
    /// Window size in points and drawable size in pixels (they differ on high-DPI screens).
    void SetSizes(Vector2 windowPoints, Vector2 drawablePixels);
    /// True when the event was one of ours and was queued.
    bool Translate(const SDL_Event& e);
    int fingersDown() const { return static_cast<int>(fingers_.size()); }

private:
    Vector2 FromPoints(int x, int y) const;
    Vector2 FromNormalised(float x, float y) const;
    int FingerFor(SDL_FingerID id, bool create);
    Vector2 window_{540, 960}, drawable_{540, 960};
    std::map<SDL_FingerID, int> fingers_;
    bool mouseHeld_ = false;
};

}  // namespace engine
