#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

class Material;

/// A scene's lighting, authored in the scene file; applied to RenderSettings when it wakes.
///
///     { "type": "LightingSettings", "skybox": "@materials/Sky", "ambientSkyColor": "#A0B4D0",
///       "fog": true, "fogStartDistance": 60, "fogEndDistance": 220 }
class LightingSettings : public Component {
public:
    bool WantsFrameHooks() const override { return false; }
    void Awake() override { Apply(); }
    void Apply() const;

    Color ambientSkyColor{0.5f, 0.55f, 0.66f, 1.0f};
    Color ambientGroundColor{0.34f, 0.31f, 0.3f, 1.0f};
    float ambientIntensity = 1.0f;
    bool fog = true;
    bool fogFromSky = true;
    Color fogColor{0.8f, 0.9f, 1.0f, 1.0f};
    float fogStartDistance = 60.0f;
    float fogEndDistance = 220.0f;
    std::shared_ptr<Material> skybox;
};

}  // namespace engine
