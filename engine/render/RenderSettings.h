#pragma once
#include <memory>

#include "engine/core/MathUtil.h"
#include "engine/render/ShadowMap.h"

namespace engine {

class Material;

/// Scene-wide lighting: hemisphere ambient, distance fog, and the sky material that cameras
/// clearing to "Skybox" draw. Set by a scene's LightingSettings component or by code (a colour
/// scheme swaps `skybox` for its own copy).
struct RenderSettings {
    static inline Color ambientSkyColor{0.5f, 0.55f, 0.66f, 1.0f};     ///< light from above
    static inline Color ambientGroundColor{0.34f, 0.31f, 0.3f, 1.0f}; ///< light from below
    static inline float ambientIntensity = 1.0f;
    static inline bool fog = true;
    static inline bool fogFromSky = true;  ///< fog takes the sky's horizon colour (_SkyColor2)
    static inline Color fogColor{0.8f, 0.9f, 1.0f, 1.0f};
    static inline float fogStartDistance = 60.0f;  ///< world units from the camera
    static inline float fogEndDistance = 220.0f;
    static inline std::shared_ptr<Material> skybox;  ///< null: a default sky
    static inline ShadowTechnique shadowTechnique = ShadowTechnique::Auto;  ///< Auto: chosen by the device; kept by Reset
    /// Share of the window's size (each side) the 3D scene is drawn at, 0.25..1, then stretched
    /// over the window; the screens always draw at full size. 0: chosen by the device
    /// (SceneTarget::ScaleFor). Kept by Reset, like the shadow technique.
    static inline float sceneScale = 0;

    /// The sky drawn: `skybox`, or the built-in default when none is set.
    static std::shared_ptr<Material> Sky();
    /// The fog colour in use (the sky's horizon when fogFromSky).
    static Color EffectiveFogColor();
    static void Reset();
};

}  // namespace engine
