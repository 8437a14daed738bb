/*
 * Filters SDL events, converts their coordinates and queues them in Input, where they wait for the
 * next snapshot. SetSizes has to follow the window, as both conversions use the sizes it stores. A
 * finger keeps its number from its down to its up, and the held mouse button is remembered so that
 * a lost focus can cancel it.
 */
#include "engine/input/SdlInputTranslator.h"

#include <SDL2/SDL_hints.h>
#include <SDL2/SDL_touch.h>

#include "engine/input/Input.h"

namespace engine {

void SdlInputTranslator::ConfigureHints() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

void SdlInputTranslator::SetSizes(Vector2 windowPoints, Vector2 drawablePixels) {
    // At least 1 on each axis, so FromPoints never divides by zero.
    window_ = glm::max(windowPoints, Vector2(1));
    drawable_ = glm::max(drawablePixels, Vector2(1));
}

Vector2 SdlInputTranslator::FromPoints(int x, int y) const {
    const Vector2 scale = drawable_ / window_;
    // With a 540x960 window on 1080x1920 pixels, point (100, 100) becomes (200, 1720).
    return {static_cast<float>(x) * scale.x, drawable_.y - static_cast<float>(y) * scale.y};
}

Vector2 SdlInputTranslator::FromNormalised(float x, float y) const {
    return {x * drawable_.x, (1.0f - y) * drawable_.y};
}

int SdlInputTranslator::FingerFor(SDL_FingerID id, bool create) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!create) return -1;
    int n = 1;  // the smallest free number, so ids stay small and readable in logs
    for (bool taken = true; taken; ++n) {
        taken = false;
        for (auto& [k, v] : fingers_)
            if (v == n) taken = true;
        // Leaving here skips the increment, so n is the free number: with 1 and 3 taken it is 2.
        if (!taken) break;
    }
    fingers_[id] = n;
    return n;
}

bool SdlInputTranslator::Translate(const SDL_Event& e) {
    using K = PointerEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            mouseHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
            Input::Queue({mouseHeld_ ? K::Down : K::Up, 0, FromPoints(e.button.x, e.button.y)});
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            Input::Queue({K::Move, 0, FromPoints(e.motion.x, e.motion.y)});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            const bool down = e.type == SDL_FINGERDOWN;
            const int finger = FingerFor(e.tfinger.fingerId, down);
            if (finger < 0) return false;  // motion of a finger that went down before we looked
            const K kind = down ? K::Down : e.type == SDL_FINGERUP ? K::Up : K::Move;
            Input::Queue({kind, finger, FromNormalised(e.tfinger.x, e.tfinger.y)});
            // Frees the number, so the next finger down can take it.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            return true;
        }
        case SDL_KEYDOWN:
            // A key held down counts as one press.
            if (e.key.repeat) return false;
            Input::QueueKey(e.key.keysym.sym);
            return true;
        case SDL_WINDOWEVENT:
            // Losing the window mid-drag must not leave the pointer stuck down.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseHeld_) {
                // Cleared so that a second loss of focus queues no second cancel.
                mouseHeld_ = false;
                // A focus event carries no position, so the cancel uses the pointer's place in the
                // latest snapshot.
                Input::Queue({K::Cancel, 0, Input::mousePosition()});
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace engine
