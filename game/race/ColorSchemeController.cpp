/*
 * Recolours the scenery once, at Start, with the scheme that belongs to the saved level. SchemeFor
 * picks it from the list, and SetColor writes it to the pillars, the bottom background and the
 * sky. The background pillars' material and the sky are copied first, so the originals keep their
 * authored colours.
 */
#include "game/race/ColorSchemeController.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/progression/PersistableState.h"

namespace kitrace {

void ColorSchemeController::Start() {
    const PersistableState* state = PersistableState::Instance();
    const ColorScheme* scheme = SchemeFor(state ? state->levelIndex : 0);
    if (!scheme) {
        engine::Log::Error("ColorSchemeController: no colour schemes, the scenery keeps its authored colours");
        return;
    }
    SetColor(*scheme);
}

const ColorScheme* ColorSchemeController::SchemeFor(int levelIndex) const {
    if (colorSchemes.empty()) return nullptr;
    const int n = static_cast<int>(colorSchemes.size());
    // Levels past the end start the list again, and the second modulo keeps negative indices in
    // range: with four schemes, 5 gives 1 and -1 gives 3.
    return &colorSchemes[static_cast<std::size_t>(((levelIndex % n) + n) % n)];
}

void ColorSchemeController::SetColor(const ColorScheme& colorScheme) {
    std::vector<engine::MeshRenderer*> pillars;
    if (backgroundPillars)
        for (engine::MeshRenderer* r : backgroundPillars->GetComponentsInChildren<engine::MeshRenderer>(false))
            if (r->sharedMaterial()) pillars.push_back(r);
    // Leaves before the main pillar, the bottom and the sky are touched, so the scenery is never
    // partly recoloured.
    if (pillars.empty()) {
        engine::Log::Error("ColorSchemeController: no background pillars with a material, the scenery keeps its authored colours");
        return;
    }
    // One copy of the first pillar's material serves all pillars, so any differences between their
    // materials are lost.
    auto pillarMaterial = std::make_shared<engine::Material>(*pillars.front()->sharedMaterial());
    pillarMaterial->name += " (Instance)";
    pillarMaterial->SetColor("_ColorMin", colorScheme.pillarColor);
    for (engine::MeshRenderer* r : pillars) r->SetSharedMaterial(pillarMaterial);
    if (mainPillar) mainPillar->GetMaterial()->SetColor("_ColorMin", colorScheme.pillarColor);
    if (bottomBackground) {
        const auto& m = bottomBackground->GetMaterial();
        m->SetColor("_ColorMin", colorScheme.pillarColor);
        m->SetColor("_ColorMax", colorScheme.pillarColor);
    }
    auto sky = std::make_shared<engine::Material>(*engine::RenderSettings::Sky());
    sky->name += " (Instance)";
    sky->SetColor("_SkyColor2", colorScheme.skyHorizonColor);
    sky->SetColor("_SkyColor3", colorScheme.skyBottomColor);
    // The static setting holds the copy, which therefore outlives this call.
    engine::RenderSettings::skybox = sky;
}

}  // namespace kitrace

using kitrace::ColorSchemeController;
ENGINE_COMPONENT(ColorSchemeController, engine::Component) {
    b.Field("colorSchemes", &ColorSchemeController::colorSchemes)
        .Field("backgroundPillars", &ColorSchemeController::backgroundPillars)
        .Field("mainPillar", &ColorSchemeController::mainPillar)
        .Field("bottomBackground", &ColorSchemeController::bottomBackground);
}
