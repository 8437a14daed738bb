#pragma once
#include <memory>
#include <string>

namespace engine {

class Texture;

/// Textures drawn in code, all tileable, by name:
///   "white"     plain white (the default _MainTex)
///   "road"      asphalt with white edge lines and dashed lane marks (4 lanes across u, one dash per v)
///   "checker"   8 x 8 white and dark squares (finish lines, flags)
///   "water"     blue with soft lighter ripples
///   "grass"     green with blades of lighter and darker green
///   "chevron"   white arrows pointing along +v on a clear background (speed pads)
///   "circle"    a soft round spot fading to clear at the rim (smoke, sparkles)
///   "confetti"  a white rounded rectangle (tinted per particle)
class ProceduralTextures {
public:
    /// Null when the name is not one of the above.
    static std::shared_ptr<Texture> Make(const std::string& name);
    static std::string NameList();
};

}  // namespace engine
