#pragma once
#include <array>
#include <memory>

#include "engine/core/MathUtil.h"
#include "engine/render/Rect.h"

namespace engine {

class Material;
class RenderTexture;

/// One screen picture drawn through a material, in framebuffer pixels with y down (the screens'
/// painter's space).
///
/// Screen shaders and the properties they read (with their defaults):
///   "Screen"      _Color (white), _MainTex (white): the picture times the colour
///   "SplitColor"  _Color (white) below the split, _UnfilledColor (dark blue-grey) above it,
///                 _SplitColorY (0.5: the split's height, 0 bottom .. 1 top of the picture),
///                 _MainTex. Above the split the picture turns grey and takes _UnfilledColor,
///                 so a larger _SplitColorY shows more of it filled.
struct ScreenImageDraw {
    /// Corners of the picture: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> corners{};
    Vector2 framebufferSize{1, 1};
    /// Clip box (x min, y min, x max, y max), framebuffer pixels, y down.
    Vector4 clip{0, 0, 0, 0};
    bool clipped = false;
    /// Shown when set; otherwise the material's _MainTex.
    std::shared_ptr<RenderTexture> renderTexture;
    /// Null draws with the plain "Screen" shader.
    std::shared_ptr<const Material> material;
    Color color{1, 1, 1, 1};  ///< times the material's _Color; alpha carries the screen's fade
    Rect uvRect{0, 0, 1, 1};  ///< part of the texture shown, 0..1 from its bottom-left
};

/// Draws ScreenImageDraws with its own GL programs, made on first use in each GL context.
/// Leaves blending on and the program, vertex array and texture unit 0 changed: the caller
/// restores its own state afterwards.
class ScreenImageRenderer {
public:
    static bool IsScreenShader(const std::string& shader);
    /// Needs a current GL 3.3 context. Draws nothing for a render texture that was never drawn.
    static void Draw(const ScreenImageDraw& draw);
};

}  // namespace engine
