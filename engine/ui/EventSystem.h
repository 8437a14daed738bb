#pragma once
#include "engine/core/Component.h"

namespace engine {

/// The pointer-input settings of the screens. The UI system hands the pointer to screen
/// elements in every frame's update step (before any Update); the view controller's object
/// carries one of these so the settings can be authored.
class EventSystem : public Component {
public:
    bool WantsFrameHooks() const override { return false; }
    /// Screen pixels the pointer must move before a press becomes a drag; 0 picks a size
    /// from the screen (1.2% of its shorter side, at least 8 pixels).
    float pixelDragThreshold = 0;
};

}  // namespace engine
