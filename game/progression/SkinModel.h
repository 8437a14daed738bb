#pragma once
#include "engine/core/Component.h"

namespace kitrace {

/// Root of a character model: tells the racer's colouring which material is the clothes.
class SkinModel : public engine::Component {
public:
    int clothesMaterialIndex = 0;      ///< this material takes the colour's secondaryColor, the rest its color
    bool hasRealColorsInSkin = false;  ///< keep the model's colours; tint only the player-skin materials

    bool WantsFrameHooks() const override { return false; }
};

}  // namespace kitrace
