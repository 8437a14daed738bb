/*
 * Registers the directional light's fields for reflection and picks the light that counts for the
 * scene. Constructor and destructor keep the light in InstanceList<Light>, which main() searches.
 */
#include "engine/render/Light.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/InstanceList.h"

ENGINE_ENUM(engine::LightShadows, {{engine::LightShadows::None, "None"},
                                   {engine::LightShadows::Hard, "Hard"},
                                   {engine::LightShadows::Soft, "Soft"}});

namespace engine {

ENGINE_COMPONENT(Light, Component) {
    b.Field("color", &Light::color);
    b.Field("intensity", &Light::intensity).Range(0, 100);
    b.Field("shadows", &Light::shadows);
    b.Field("shadowStrength", &Light::shadowStrength).Range(0, 1);
    b.Field("shadowDistance", &Light::shadowDistance).Range(0, 100000);
    b.Field("shadowBias", &Light::shadowBias);
    b.Field("shadowResolution", &Light::shadowResolution);
}

Light::Light() { InstanceList<Light>::Add(this); }
Light::~Light() { InstanceList<Light>::Remove(this); }

// Searches in creation order, so with two enabled lights the older one wins, and disabling it
// hands over to the next at the following call.
Light* Light::main() {
    for (Light* l : InstanceList<Light>::Items())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

// Normalised here so that callers get unit length whatever the length of forward().
Vector3 Light::direction() const { return glm::normalize(transform()->forward()); }

}  // namespace engine
