#pragma once
#include "engine/core/Component.h"

namespace engine {

/// Clips its children (drawing and pointer hits) to its own rectangle.
class Mask : public Component {
public:
    bool WantsFrameHooks() const override { return false; }
    bool showMaskGraphic = true;  ///< whether the graphic on the mask's own object is drawn
};

}  // namespace engine
