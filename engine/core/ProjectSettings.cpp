/*
 * Holds the one settings object and fills it from project.json, then answers layer name, number
 * and mask lookups from it. Load parses into a temporary and replaces the shared object only at
 * the end, while the LayerMask functions read whatever is current. Before any Load, layer 0 is
 * "Default" and the other 31 are unnamed.
 */
#include "engine/core/ProjectSettings.h"

#include "engine/assets/Assets.h"
#include "engine/core/Reflect.h"

namespace engine {

ProjectSettings& ProjectSettings::Get() {
    static ProjectSettings settings = [] {
        ProjectSettings s;
        s.layers.assign(32, "");
        s.layers[0] = "Default";
        return s;
    }();
    return settings;
}

void ProjectSettings::Load() {
    const std::string file = "project.json";
    const Json j = Assets::LoadJson(file);
    LoadContext ctx(file);
    if (!j.is_object()) ctx.Fail("an object with \"layers\", \"scenes\" and \"gravity\"");
    // Fail throws, so a bad file leaves the current settings untouched. Keys the file omits get
    // their defaults, not the previously loaded values.
    ProjectSettings tmp;
    tmp.layers.assign(32, "");
    tmp.layers[0] = "Default";
    for (auto it = j.begin(); it != j.end(); ++it) {
        LoadContext::PathScope s(ctx, it.key());
        if (it.key() == "layers") {
            std::vector<std::string> names;
            Codec<std::vector<std::string>>::Read(names, it.value(), ctx);
            if (names.size() > 32) ctx.Fail("at most 32 layer names");
            // A shorter list leaves the remaining slots empty; the vector keeps its 32 entries.
            for (std::size_t i = 0; i < names.size(); ++i) tmp.layers[i] = names[i];
        } else if (it.key() == "scenes") {
            Codec<std::vector<std::string>>::Read(tmp.scenes, it.value(), ctx);
        } else if (it.key() == "gravity") {
            Codec<Vector3>::Read(tmp.gravity, it.value(), ctx);
            FieldLimits sane;  // m/s² on each axis: a few times the Earth's pull at most
            sane.min = -kMaxGravity;
            sane.max = kMaxGravity;
            CheckLimits(tmp.gravity, sane, ctx);
        } else {
            ctx.Fail("one of \"layers\", \"scenes\", \"gravity\"");
        }
    }
    Get() = std::move(tmp);
}

int LayerMask::NameToLayer(const std::string& name) {
    const auto& layers = ProjectSettings::Get().layers;
    // Unused layers are stored as "", so an empty name must not match one. With duplicate names
    // the lowest number wins.
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (!name.empty() && layers[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    const auto& layers = ProjectSettings::Get().layers;
    return layer >= 0 && layer < static_cast<int>(layers.size()) ? layers[layer] : std::string();
}

int LayerMask::GetMask(std::initializer_list<const char*> names) {
    int mask = 0;
    // Names on layers 0 and 3 give 1 | 8 = 9.
    for (const char* n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

}  // namespace engine
