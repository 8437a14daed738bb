/*
 * Supplies the fallback sky, resolves the fog colour from the sky in use, and restores the shared
 * settings.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> RenderSettings::Sky() {
    if (skybox) return skybox;
    // Built on the first call and then shared, so changes made to it outlast Reset.
    static const std::shared_ptr<Material> fallback = std::make_shared<Material>("Default Sky", "Sky");
    return fallback;
}

Color RenderSettings::EffectiveFogColor() {
    if (!fogFromSky) return fogColor;
    const auto sky = Sky();
    return sky->HasProperty("_SkyColor2") ? sky->GetColor("_SkyColor2") : fogColor;
}

// Repeats the header's initial values; change both together.
void RenderSettings::Reset() {
    ambientSkyColor = {0.5f, 0.55f, 0.66f, 1.0f};
    ambientGroundColor = {0.34f, 0.31f, 0.3f, 1.0f};
    ambientIntensity = 1.0f;
    fog = true;
    fogFromSky = true;
    fogColor = {0.8f, 0.9f, 1.0f, 1.0f};
    fogStartDistance = 60.0f;
    fogEndDistance = 220.0f;
    skybox.reset();
}

}  // namespace engine
