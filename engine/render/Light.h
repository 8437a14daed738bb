#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

enum class LightShadows { None, Hard, Soft };

/// The sun: a directional light shining along its transform's +z. The first enabled one lights
/// the scene and casts the shadows.
class Light : public Component {
public:
    Light();
    ~Light() override;
    bool WantsFrameHooks() const override { return false; }

    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.75f;  ///< 0 = no darkening, 1 = shadowed areas get ambient light only
    float shadowDistance = 70.0f;  ///< world units from the camera that shadows reach
    float shadowBias = 0.0015f;    ///< depth bias in shadow-map depth units
    int shadowResolution = 2048;   ///< shadow map texels per side

    /// The light that lights the scene: the first enabled one; null when none.
    static Light* main();
    Vector3 direction() const;  ///< unit, the way the light travels
};

}  // namespace engine
