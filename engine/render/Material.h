#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Reflect.h"

namespace engine {

class Texture;

/// A shader and its named properties, read and written by name: colours, floats, vectors and
/// textures (each texture with a scale and an offset). Shared between renderers until one of
/// them asks for its own copy (MeshRenderer::GetMaterial).
///
/// Shaders and the properties they read (with their defaults):
///   "Lit"       _Color (white), _MainTex (white), _EmissionColor (black), _Glossiness (0.2),
///               _Flat (0; 1 shades each triangle flat, for a faceted look)
///   "Unlit"     _Color, _MainTex
///   "Gradient"  lit, coloured from _ColorMin at the object's y = _GradientMin to _ColorMax at
///               y = _GradientMax (object space, default -0.5..0.5), times _MainTex
///   "Sky"       _SkyColor1 (zenith), _SkyColor2 (horizon), _SkyColor3 (below the horizon),
///               _SkyExponent (1.5: how fast the zenith colour takes over), _SunColor, _SunSize
///   "Particle"  _Color, _MainTex (default "circle"), _Additive (0 = alpha blend, 1 = add)
///   "Sail"      lit like "Lit"; its head leans towards _SailPos (a vector, world space) by _SailZ
///               and billows sideways by _SailX; _ShouldAnimateOnGround (1) flutters it idly
/// Materials with `transparent` set are drawn after the opaque ones, blended, back to front.
class Material {
public:
    explicit Material(std::string name = "Material", const std::string& shader = "Lit");
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;
    bool transparent = false;

    const std::string& shader() const { return shader_; }
    /// Switches the shader, adding the defaults of its properties that are not set yet.
    /// Throws std::invalid_argument for an unknown shader.
    void SetShader(const std::string& shader);
    static const std::vector<std::string>& ShaderNames();
    /// The properties a shader reads, "_Color", "_MainTex", ...
    static const std::vector<std::string>& PropertiesOf(const std::string& shader);

    bool HasProperty(const std::string& property) const;
    void SetColor(const std::string& property, const Color& c);
    /// Clear black (0, 0, 0, 0) when the material has no such colour.
    Color GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float v);
    float GetFloat(const std::string& property) const;  ///< 0 when missing
    void SetVector(const std::string& property, const Vector4& v);
    Vector4 GetVector(const std::string& property) const;  ///< zero when missing
    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;  ///< null when missing
    void SetTextureScale(const std::string& property, const Vector2& scale);
    Vector2 GetTextureScale(const std::string& property) const;   ///< (1, 1) when missing
    void SetTextureOffset(const std::string& property, const Vector2& offset);
    Vector2 GetTextureOffset(const std::string& property) const;  ///< (0, 0) when missing

    // The common properties' short forms.
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }

    /// Bumped on every change, so caches can tell a changed material from an unchanged one.
    std::uint64_t version() const { return version_; }

    /// Reads the JSON form (see assets/materials/README.md); throws AssetError naming `file`
    /// and the member at fault.
    static std::shared_ptr<Material> FromJson(const Json& j, const std::string& name, const std::string& file);
    /// Loads assets/<name>.json ("materials/Ground"); what Assets::Load<Material> calls.
    static std::shared_ptr<Material> LoadAsset(const std::string& name);

    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 scale{1, 1};
        Vector2 offset{0, 0};
    };
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Vector4>& vectors() const { return vectors_; }
    const std::map<std::string, TextureSlot>& textures() const { return textures_; }

private:
    void Touch() { ++version_; }
    std::string shader_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, TextureSlot> textures_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
