#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class MeshRenderer;
}

namespace kitrace {

/// Root of a character model: tells the racer's colouring which material is the clothes.
class SkinModel : public engine::Component {
public:
    int clothesMaterialIndex = 0;      ///< this material takes the colour's secondaryColor, the rest its color
    bool hasRealColorsInSkin = false;  ///< keep the model's colours; tint only the player-skin materials

    bool WantsFrameHooks() const override { return false; }

    /// The renderers wearing the clothes material: the model's materials count in the order its
    /// renderers first use them, and clothesMaterialIndex picks one. Read it before anything
    /// recolours the model (a recoloured renderer wears its own copy). Empty for an index past the list.
    std::vector<engine::MeshRenderer*> ClothesRenderers() const;
};

}  // namespace kitrace
