#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlObject.h"

namespace engine {

/// An RGBA8 image kept on the CPU and uploaded to GL on first use, repeating, mip-mapped.
class Texture {
public:
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    /// The GL texture (uploaded on first call). Needs a current GL context.
    GLuint Bind(int unit);

    /// A procedural texture by name (see ProceduralTextures) or an image file under the assets
    /// root ("textures/Logo" loads textures/Logo.png). Cached; throws std::runtime_error naming
    /// the texture when neither exists.
    static std::shared_ptr<Texture> Get(const std::string& name);
    static void ClearCache();

private:
    std::string name_;
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
    GlTexture gl_;
};

}  // namespace engine
