#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine {

/// Project-wide settings from assets/project.json: named layers, build scenes, gravity.
struct ProjectSettings {
    std::vector<std::string> layers;   ///< index = layer number (0..31); "" where unused
    std::vector<std::string> scenes;   ///< build order
    Vector3 gravity{0, -9.81f, 0};     ///< m/s², each axis within ±kMaxGravity
    static constexpr float kMaxGravity = 50;  ///< m/s²

    static ProjectSettings& Get();
    /// Loads assets/project.json; throws AssetError on bad content.
    static void Load();
};

/// Layer names and masks, as the physics queries take them.
struct LayerMask {
    static int NameToLayer(const std::string& name);  ///< -1 when unknown
    static std::string LayerToName(int layer);
    /// Mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<const char*> names);
    static constexpr int kEverything = -1;
};

}  // namespace engine
