#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/race/ColorScheme.h"

namespace engine {
class MeshRenderer;
}

namespace kitrace {

/// Colours the game scene's scenery (background pillars, the main pillar, the ground below and
/// the sky) with one scheme per level, picked by the saved level counter, once per scene load.
class ColorSchemeController : public engine::Component {
public:
    std::vector<ColorScheme> colorSchemes;                 ///< editor-set; at least one
    engine::Ref<engine::SceneObject> backgroundPillars;    ///< editor-set; parent of the pillar meshes
    engine::Ref<engine::MeshRenderer> mainPillar;          ///< editor-set
    engine::Ref<engine::MeshRenderer> bottomBackground;    ///< editor-set

    bool WantsFrameHooks() const override { return false; }
    /// In Start, so the scene's lighting has set the sky it copies.
    void Start() override;

    /// The scheme for a zero-based level counter (wrapping), or none when there are no schemes.
    const ColorScheme* SchemeFor(int levelIndex) const;
    /// Recolours the scenery; the pillars share one fresh material and the sky becomes a copy,
    /// so authored materials are never written. Without schemes' pillars it logs and leaves all as authored.
    void SetColor(const ColorScheme& colorScheme);
};

}  // namespace kitrace
