#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlObject.h"

namespace engine {

/// An RGBA8 image kept on the CPU and uploaded to GL on first use, repeating, mip-mapped (the
/// levels may come a little later: see DeferredMips).
/// Its pixels may come from a source that runs when they are first needed, so a run that never
/// draws (headless) never paints or decodes them.
class Texture {
public:
    using Source = std::function<std::vector<std::uint8_t>()>;
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    /// Pixels made by `source` (width * height * 4 bytes) on first use.
    Texture(std::string name, int width, int height, Source source);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const;
    /// Whether the pixels exist yet (a source has not run).
    bool hasPixels() const { return !source_; }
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
    mutable std::vector<std::uint8_t> pixels_;
    mutable Source source_;
    GlTexture gl_;
};

}  // namespace engine
