/*
 * Keeps a material's shader name and its property values by name, and reads materials from JSON. A
 * table gives each shader its properties and starting values; SetShader fills a material from it,
 * and the JSON reader accepts only property names found there. LoadAsset reads the file and passes
 * it to FromJson, which picks the shader first and then applies the values through the ordinary
 * setters. A loader registered at start-up connects this to Assets.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/Assets.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Vectors of pairs rather than maps keep the written order, which PropertiesOf and the error
// messages then show. Textures are held by name and fetched only in SetShader, so building the
// table loads none.
struct ShaderDefaults {
    std::vector<std::pair<std::string, Color>> colors;
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, std::string>> textures;
};

// A local static is built on first use, so a material made during static initialisation still
// finds the table ready.
const std::map<std::string, ShaderDefaults>& Defaults() {
    static const std::map<std::string, ShaderDefaults> table = {
        {"Lit", {{{"_Color", Color(1, 1, 1)}, {"_EmissionColor", Color(0, 0, 0)}},
                 {{"_Glossiness", 0.2f}, {"_Flat", 0.0f}},
                 {{"_MainTex", "white"}}}},
        {"Unlit", {{{"_Color", Color(1, 1, 1)}}, {}, {{"_MainTex", "white"}}}},
        {"Gradient", {{{"_ColorMin", Color(0.55f, 0.45f, 0.85f)}, {"_ColorMax", Color(0.85f, 0.8f, 1.0f)}},
                      {{"_GradientMin", -0.5f}, {"_GradientMax", 0.5f}, {"_Glossiness", 0.1f}},
                      {{"_MainTex", "white"}}}},
        {"Sky", {{{"_SkyColor1", Color(0.32f, 0.62f, 0.98f)}, {"_SkyColor2", Color(0.8f, 0.92f, 1.0f)},
                  {"_SkyColor3", Color(0.62f, 0.72f, 0.86f)}, {"_SunColor", Color(1.0f, 0.97f, 0.85f, 0.8f)}},
                 {{"_SkyExponent", 1.5f}, {"_SunSize", 0.04f}},
                 {}}},
        {"Particle", {{{"_Color", Color(1, 1, 1)}}, {{"_Additive", 0.0f}}, {{"_MainTex", "circle"}}}},
        // Screen pictures (ScreenImageRenderer).
        {"Screen", {{{"_Color", Color(1, 1, 1)}}, {}, {{"_MainTex", "white"}}}},
        {"SplitColor", {{{"_Color", Color(1, 1, 1)}, {"_UnfilledColor", Color(0.22f, 0.25f, 0.32f, 1)}},
                        {{"_SplitColorY", 0.5f}},
                        {{"_MainTex", "white"}}}},
    };
    return table;
}

// Throws std::invalid_argument for an unknown name, with the known ones listed; the returned
// reference lives as long as the static table.
const ShaderDefaults& DefaultsOf(const std::string& shader) {
    auto it = Defaults().find(shader);
    if (it == Defaults().end()) {
        std::string known;
        for (auto& s : Material::ShaderNames()) known += (known.empty() ? "" : ", ") + s;
        throw std::invalid_argument("unknown shader \"" + shader + "\" (one of " + known + ")");
    }
    return it->second;
}

// Returns a copy, so a temporary fallback is fine to pass.
template <class Map, class V>
V Find(const Map& m, const std::string& key, V fallback) {
    auto it = m.find(key);
    return it == m.end() ? fallback : it->second;
}

}  // namespace

Material::Material(std::string materialName, const std::string& shader) : name(std::move(materialName)) {
    SetShader(shader);
}

// Has to name the same shaders as the Defaults() table. One listed only here would pass the check
// in FromJson and then throw in DefaultsOf; one only in the table would be refused by FromJson.
const std::vector<std::string>& Material::ShaderNames() {
    static const std::vector<std::string> names = {"Lit", "Unlit", "Gradient", "Sky", "Particle", "Screen", "SplitColor"};
    return names;
}

// Lists colours, then floats, then textures, built once for each shader. The reference stays valid
// as the cache grows, because std::map does not move its entries. An unknown shader throws before
// anything is cached.
const std::vector<std::string>& Material::PropertiesOf(const std::string& shader) {
    static std::map<std::string, std::vector<std::string>> cache;
    auto it = cache.find(shader);
    if (it != cache.end()) return it->second;
    const ShaderDefaults& d = DefaultsOf(shader);
    std::vector<std::string> names;
    for (auto& [n, v] : d.colors) names.push_back(n);
    for (auto& [n, v] : d.floats) names.push_back(n);
    for (auto& [n, v] : d.textures) names.push_back(n);
    return cache.emplace(shader, std::move(names)).first->second;
}

void Material::SetShader(const std::string& shader) {
    const ShaderDefaults& d = DefaultsOf(shader);
    shader_ = shader;
    for (auto& [n, v] : d.colors) colors_.try_emplace(n, v);
    for (auto& [n, v] : d.floats) floats_.try_emplace(n, v);
    for (auto& [n, t] : d.textures) textures_.try_emplace(n, TextureSlot{Texture::Get(t), {1, 1}, {0, 0}});
    Touch();
}

// True for a property held in any of the four maps, including ones left from an earlier shader or
// set by hand.
bool Material::HasProperty(const std::string& p) const {
    return colors_.count(p) || floats_.count(p) || vectors_.count(p) || textures_.count(p);
}

// The setters accept any name without checking it against the shader; only the JSON reader does
// that. A getter asked for a missing property returns zeros, so a missing colour is black with
// alpha 0.
void Material::SetColor(const std::string& p, const Color& c) { colors_[p] = c; Touch(); }
Color Material::GetColor(const std::string& p) const { return Find(colors_, p, Color(0, 0, 0, 0)); }
void Material::SetFloat(const std::string& p, float v) { floats_[p] = v; Touch(); }
float Material::GetFloat(const std::string& p) const { return Find(floats_, p, 0.0f); }
void Material::SetVector(const std::string& p, const Vector4& v) { vectors_[p] = v; Touch(); }
Vector4 Material::GetVector(const std::string& p) const { return Find(vectors_, p, Vector4(0)); }

// Changes only the texture of the slot, making the slot if needed. Scale and offset have their own
// setters, so the three can be set in any order.
void Material::SetTexture(const std::string& p, std::shared_ptr<Texture> texture) {
    textures_[p].texture = std::move(texture);
    Touch();
}
// Null both for a missing slot and for a slot whose texture is null.
std::shared_ptr<Texture> Material::GetTexture(const std::string& p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? nullptr : it->second.texture;
}
void Material::SetTextureScale(const std::string& p, const Vector2& s) { textures_[p].scale = s; Touch(); }
Vector2 Material::GetTextureScale(const std::string& p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? Vector2(1, 1) : it->second.scale;
}
void Material::SetTextureOffset(const std::string& p, const Vector2& o) { textures_[p].offset = o; Touch(); }
Vector2 Material::GetTextureOffset(const std::string& p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? Vector2(0, 0) : it->second.offset;
}

namespace {

// The text given to Fail says what was expected. The checks in these readers rely on Fail not
// returning, since the code after them uses the value as if it were valid.
void CheckKnown(const std::string& shader, const std::string& property, LoadContext& ctx) {
    const auto& known = Material::PropertiesOf(shader);
    if (std::find(known.begin(), known.end(), property) != known.end()) return;
    std::string list;
    for (auto& k : known) list += (list.empty() ? "" : ", ") + k;
    ctx.Fail("a property of the " + shader + " shader (" + list + ")");
}

// Reads one entry for each texture property; scale and offset are optional and keep their present
// values when left out.
void ReadTextures(Material& m, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("an object of texture properties");
    for (auto& [prop, value] : j.items()) {
        LoadContext::PathScope s(ctx, prop);
        CheckKnown(m.shader(), prop, ctx);
        // A plain string is short for an object with just a texture: "white" becomes {"texture":
        // "white"}, so the code below handles one form.
        Json spec = value.is_string() ? Json{{"texture", value}} : value;
        if (!spec.is_object() || !spec.contains("texture") || !spec["texture"].is_string())
            ctx.Fail("a texture name or {\"texture\": name, \"scale\": [x, y], \"offset\": [x, y]}");
        for (auto& [key, v] : spec.items()) {
            LoadContext::PathScope k(ctx, key);
            if (key == "texture") {
                // Turns a texture that cannot be had into a load failure, so the message comes
                // through ctx like the other errors.
                try {
                    m.SetTexture(prop, Texture::Get(v.get<std::string>()));
                } catch (const std::runtime_error& e) {
                    ctx.Fail(std::string("a texture that exists: ") + e.what());
                }
            } else if (key == "scale" || key == "offset") {
                Vector2 xy;
                Codec<Vector2>::Read(xy, v, ctx);
                key == "scale" ? m.SetTextureScale(prop, xy) : m.SetTextureOffset(prop, xy);
            } else {
                ctx.Fail("only \"texture\", \"scale\" and \"offset\"");
            }
        }
    }
}

// Shared by colours, floats and vectors. V cannot be deduced from the arguments, so callers name
// it, and set passes the decoded value to the matching setter.
template <class V, class Set>
void ReadValues(Material& m, const Json& j, LoadContext& ctx, const char* what, Set set) {
    if (!j.is_object()) ctx.Fail(std::string("an object of ") + what + " properties");
    for (auto& [prop, value] : j.items()) {
        LoadContext::PathScope s(ctx, prop);
        CheckKnown(m.shader(), prop, ctx);
        V v{};
        Codec<V>::Read(v, value, ctx);
        set(m, prop, v);
    }
}

}  // namespace

// Builds the material in two steps, shader then values, and refuses unknown keys, so a misspelt
// one is reported instead of ignored.
std::shared_ptr<Material> Material::FromJson(const Json& j, const std::string& materialName, const std::string& file) {
    LoadContext ctx(file);
    if (!j.is_object()) ctx.Fail("a material object {\"shader\": ..., \"colors\": {...}, ...}");
    // Referenced from a material slot by mistake: say what the file is instead.
    if (j.contains("type") && j["type"].is_string())
        ctx.Fail("a material (this file is a " + j["type"].get<std::string>() + " data asset)");
    for (const char* member : {"components", "children", "template"})
        if (j.contains(member)) ctx.Fail(std::string("a material (this file is a template: it has \"") + member + "\")");
    // Keeps the part after the last slash: "materials/Ground" gives "Ground". With no slash, npos
    // + 1 wraps to 0 and the whole name is kept. A file without "shader" stays Lit.
    auto m = std::make_shared<Material>(materialName.substr(materialName.find_last_of('/') + 1), "Lit");
    // Read ahead of the other keys, because property names are checked against the shader and the
    // material is replaced here, which would drop values already read. A new Material rather than
    // SetShader keeps Lit's defaults from staying behind: Gradient starts with its own _Glossiness
    // of 0.1, not 0.2.
    if (j.contains("shader")) {
        LoadContext::PathScope s(ctx, "shader");
        const Json& sh = j["shader"];
        const auto& names = ShaderNames();
        if (!sh.is_string() || std::find(names.begin(), names.end(), sh.get<std::string>()) == names.end())
            ctx.Fail("one of \"Lit\", \"Unlit\", \"Gradient\", \"Sky\", \"Particle\"");
        *m = Material(m->name, sh.get<std::string>());
    }
    for (auto& [key, value] : j.items()) {
        LoadContext::PathScope s(ctx, key);
        // Already handled above, but it must be skipped here or the last branch would refuse it.
        if (key == "shader") continue;
        if (key == "transparent") {
            Codec<bool>::Read(m->transparent, value, ctx);
        } else if (key == "colors") {
            ReadValues<Color>(*m, value, ctx, "colour", [](Material& mm, const std::string& p, Color c) { mm.SetColor(p, c); });
        } else if (key == "floats") {
            ReadValues<float>(*m, value, ctx, "number", [](Material& mm, const std::string& p, float f) { mm.SetFloat(p, f); });
        } else if (key == "vectors") {
            ReadValues<Vector4>(*m, value, ctx, "vector", [](Material& mm, const std::string& p, Vector4 v) { mm.SetVector(p, v); });
        } else if (key == "textures") {
            ReadTextures(*m, value, ctx);
        } else {
            ctx.Fail("one of \"shader\", \"transparent\", \"colors\", \"floats\", \"vectors\", \"textures\"");
        }
    }
    return m;
}

// The asset name has no extension: "materials/Ground" reads "materials/Ground.json", and the same
// file name goes into the error context.
std::shared_ptr<Material> Material::LoadAsset(const std::string& assetName) {
    const std::string file = assetName + ".json";
    return FromJson(Assets::LoadJson(file), assetName, file);
}

namespace {
// Templates name materials as "@materials/Ground".
const bool registered = [] {
    // Runs while the constant is initialised, so no other code has to call it; the bool exists
    // only to give the lambda a place to run.
    Assets::RegisterLoader<Material>([](const std::string& n) { return Material::LoadAsset(n); });
    return true;
}();
}  // namespace

}  // namespace engine
