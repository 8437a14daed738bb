#pragma once
#include <memory>

#include "engine/render/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Material;
class RenderTexture;

/// A screen picture from a texture, drawn through a material: a camera's render target (a live
/// 3D preview) or, without one, the material's _MainTex. The material is a screen shader
/// ("Screen", "SplitColor"; see ScreenImageRenderer) and is shared until GetMaterial() gives
/// this image its own copy, so a property set through it stays on this image.
///
///     { "type": "RawImage", "material": "@materials/SplitColor", "uvRect": [0, 0, 1, 1] }
///
/// The image holds its render texture only while it lives: destroying it (its screen closing)
/// lets the target go with the camera that draws into it.
class RawImage : public Graphic {
public:
    RawImage();
    ~RawImage() override;

    std::shared_ptr<RenderTexture> texture;  ///< set by code; none: the material's _MainTex
    std::shared_ptr<Material> material;      ///< none: the plain "Screen" shader
    Rect uvRect{0, 0, 1, 1};                 ///< part of the texture shown, 0..1 from the bottom-left

    /// This image's own copy of its material (made on first call, a "Screen" material when there
    /// is none); later calls give the same copy until `material` is assigned again.
    std::shared_ptr<Material> GetMaterial();

    void OnDestroy() override;
    void Paint(UiPainter& painter, float alpha) override;

private:
    std::weak_ptr<Material> ownCopy_;
};

}  // namespace engine
