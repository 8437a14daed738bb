#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform;

/// Keeps its rectangle inside the screen's safe area (away from notches and rounded corners):
/// its anchors follow the safe area, so its children lay out inside it.
class SafeArea : public Component {
public:
    bool WantsFrameHooks() const override { return false; }
    /// Sets the anchors from a safe area and the screen size, both in screen pixels.
    void Apply(RectTransform& self, const UiRect& safeArea, Vector2 screenSize) const;
};

}  // namespace engine
