/*
 * Registers a scene's lighting fields for reflection and copies them into the static
 * RenderSettings. Awake calls Apply once, so a field changed later has no effect on RenderSettings
 * until Apply runs again. A new field has to be added both to the registration and to Apply.
 */
#include "engine/render/LightingSettings.h"

#include "engine/assets/Assets.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace engine {

ENGINE_COMPONENT(LightingSettings, Component) {
    b.Field("ambientSkyColor", &LightingSettings::ambientSkyColor);
    b.Field("ambientGroundColor", &LightingSettings::ambientGroundColor);
    b.Field("ambientIntensity", &LightingSettings::ambientIntensity);
    b.Field("fog", &LightingSettings::fog);
    b.Field("fogFromSky", &LightingSettings::fogFromSky);
    b.Field("fogColor", &LightingSettings::fogColor);
    b.Field("fogStartDistance", &LightingSettings::fogStartDistance);
    b.Field("fogEndDistance", &LightingSettings::fogEndDistance);
    b.Field("skybox", &LightingSettings::skybox);
}

// Overwrites these settings as a whole, whether or not the scene file named them; when several
// components apply, the last one wins.
void LightingSettings::Apply() const {
    RenderSettings::ambientSkyColor = ambientSkyColor;
    RenderSettings::ambientGroundColor = ambientGroundColor;
    RenderSettings::ambientIntensity = ambientIntensity;
    RenderSettings::fog = fog;
    RenderSettings::fogFromSky = fogFromSky;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::skybox = skybox;  // the scene's sky; a colour scheme replaces it with a copy
}

}  // namespace engine
