#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

class UiSystem;

/// Turns the frame's primary pointer into element events: down on the topmost hit element,
/// drag once it moved past a threshold (a drag taken by another element cancels the press),
/// up, and click when released over the element that took the press.
class PointerDispatcher {
public:
    void Process(UiSystem& ui);
    void Reset();
    const PointerEventData& current() const { return e_; }
    bool usedThisFrame() const { return usedFrame_; }
    /// Pixels the pointer must move before a press becomes a drag.
    static float DragThreshold(Vector2 screenSize);

private:
    void Down(UiSystem& ui, Vector2 pos);
    void Held(UiSystem& ui, Vector2 pos);
    void Up(UiSystem& ui, Vector2 pos);

    PointerEventData e_;
    bool pressed_ = false;
    bool usedFrame_ = false;
};

}  // namespace engine
