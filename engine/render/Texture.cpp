#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <map>
#include <string>
#include <stdexcept>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/DeferredMips.h"
#include "engine/render/GpuInfo.h"
#include "engine/render/ProceduralTextures.h"

namespace engine {

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {}

Texture::Texture(std::string name, int width, int height, Source source)
    : name_(std::move(name)), width_(width), height_(height), source_(std::move(source)) {}

Texture::~Texture() {
    if (gl_) DeferredMips::Forget(gl_.get());
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    if (source_) {
        pixels_ = source_();
        source_ = nullptr;
        const std::size_t want = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
        if (pixels_.size() != want) throw std::runtime_error("texture " + name_ + ": its source made the wrong amount of pixels");
    }
    return pixels_;
}

namespace {
// Mesa's software rasterisers (llvmpipe 22.3 here) can spend over a minute on one small draw when
// anisotropic sampling meets a face seen nearly edge-on, which froze the game mid-race. They get
// plain trilinear filtering; GPUs keep the anisotropy.
bool AnisotropyUsable() {
    static const bool usable = [] {
        if (!epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) return false;
        return !GpuInfo::SoftwareRasteriser();
    }();
    return usable;
}
}  // namespace

GLuint Texture::Bind(int unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (gl_) {
        glBindTexture(GL_TEXTURE_2D, gl_.get());
        return gl_.get();
    }
    gl_ = GlTexture(gl::NewTexture());
    glBindTexture(GL_TEXTURE_2D, gl_.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // One mip level per lookup in software: the blend between two levels doubled every lookup's cost.
    DeferredMips::Generate(gl_.get(), GpuInfo::SoftwareRasteriser() ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Roads seen at a grazing angle stay crisp with a little anisotropy, where the driver has it;
    // textures of a few texels have no detail to keep.
    if (std::min(width_, height_) >= 16 && AnisotropyUsable())
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 4.0f);
    return gl_.get();
}

namespace {
std::map<std::string, std::shared_ptr<Texture>>& Cache() {
    static std::map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

std::shared_ptr<Texture> LoadImageFile(const std::string& name) {
    const std::string relative = name + ".png";
    if (!Assets::Exists(relative)) return nullptr;
    const std::string path = (Assets::Root() / relative).string();
    // The size now (layout uses it), the pixels when first drawn.
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(path.c_str(), &w, &h, &channels)) throw std::runtime_error("texture " + path + ": " + stbi_failure_reason());
    return std::make_shared<Texture>(name, w, h, [path, w, h]() {
        int fw = 0, fh = 0, fc = 0;
        unsigned char* data = stbi_load(path.c_str(), &fw, &fh, &fc, 4);
        if (!data) throw std::runtime_error("texture " + path + ": " + stbi_failure_reason());
        if (fw != w || fh != h) {
            stbi_image_free(data);
            throw std::runtime_error("texture " + path + ": the file changed size while the game ran");
        }
        // Files are stored top row first; GL's first row is the bottom one.
        std::vector<std::uint8_t> flipped(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::copy_n(data + row * static_cast<std::size_t>(y), row,
                        flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(h - 1 - y)));
        stbi_image_free(data);
        return flipped;
    });
}
}  // namespace

std::shared_ptr<Texture> Texture::Get(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Texture> t = ProceduralTextures::Make(name);
    if (!t) t = LoadImageFile(name);
    if (!t)
        throw std::runtime_error("unknown texture \"" + name + "\" (built in: " + ProceduralTextures::NameList() +
                                 "; or an image file <assets>/" + name + ".png)");
    cache.emplace(name, t);
    return t;
}

void Texture::ClearCache() { Cache().clear(); }

}  // namespace engine
