#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
class SceneObject;
}

namespace kitrace {

/// Root of a character model: says how the racer's colours go onto it. The model's materials
/// count in the order its renderers first use them; the one at clothesMaterialIndex is the
/// clothes and takes the colour's secondaryColor, every other material of every renderer takes
/// its color, except on the objects (and below them) listed in keepOwnColor: eyes, skin, fur,
/// glass and the like keep the look the template gives them.
class SkinModel : public engine::Component {
public:
    int clothesMaterialIndex = 0;      ///< this material takes the colour's secondaryColor, the rest its color
    bool hasRealColorsInSkin = false;  ///< keep the model's colours; tint only the player-skin materials
    std::vector<engine::Ref<engine::SceneObject>> keepOwnColor;

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;

    /// The renderers wearing the clothes material. Empty for an index past the model's materials.
    std::vector<engine::MeshRenderer*> ClothesRenderers() const;
    /// Colours every material of the model but the kept ones (see the class note). Repeatable:
    /// which material is the clothes is settled once, before the first recolour copies them.
    void ApplyColors(const engine::Color& color, const engine::Color& secondaryColor);

private:
    struct Slot {
        engine::Ref<engine::MeshRenderer> renderer;
        std::size_t material = 0;
        bool clothes = false;
    };
    void FindSlots();
    std::vector<Slot> slots_;
    bool slotsFound_ = false;
};

}  // namespace kitrace
