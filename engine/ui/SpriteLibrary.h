#pragma once
#include <map>
#include <optional>
#include <string>

#include <imgui.h>

#include "engine/core/MathUtil.h"

namespace engine {

/// Sprite pictures (assets/sprites/<name>.png) as GL textures, uploaded on first use while a
/// GL context is current and freed with ReleaseGl (the context is going) or the library.
class SpriteLibrary {
public:
    SpriteLibrary() = default;
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    /// Texture of the sprite; null when the file is missing or cannot be read (logged once).
    ImTextureID Texture(const std::string& name);
    void ReleaseGl();

    /// Size in pixels of the sprite's picture, read from the file without decoding it.
    static std::optional<Vector2> NativeSize(const std::string& name);

private:
    std::map<std::string, unsigned> textures_;  ///< 0 marks a sprite that failed to load
};

}  // namespace engine
