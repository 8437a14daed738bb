/*
 * Loads sprite pictures into GL textures on first request and hands them out as ImGui texture ids.
 * Texture fills the map that later calls answer from, and ReleaseGl empties it, after which the
 * next request loads the file again. NativeSize needs no GL context: it reads only the image
 * header and keeps its own cache.
 */
#include "engine/ui/SpriteLibrary.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/DeferredMips.h"

namespace engine {

namespace {
// Sprite names may come from data: one that leaves the assets folder reads as no file.
std::string SpriteFile(const std::string& name) {
    const std::string relative = "sprites/" + name + ".png";
    return Assets::IsInsideRoot(relative) ? (Assets::Root() / relative).string() : std::string();
}

struct StbImage {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    explicit StbImage(const std::string& file) {
        int channels = 0;
        // The final 4 makes stb_image deliver RGBA whatever the file holds, which matches the
        // GL_RGBA upload.
        pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    }
    ~StbImage() { if (pixels) stbi_image_free(pixels); }
    StbImage(const StbImage&) = delete;
    StbImage& operator=(const StbImage&) = delete;
};
}  // namespace

SpriteLibrary::~SpriteLibrary() {
    // Without a current context the textures went with it already (ReleaseGl ran).
    if (!textures_.empty() && SDL_GL_GetCurrentContext()) ReleaseGl();
}

ImTextureID SpriteLibrary::Texture(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end())
        return it->second ? reinterpret_cast<ImTextureID>(static_cast<intptr_t>(it->second)) : nullptr;
    StbImage img(SpriteFile(name));
    if (!img.pixels) {
        Log::Warning("Sprite \"{}\" could not be read from {}", name, SpriteFile(name));
        // Remembers the failure, so a sprite asked for every frame does not read the disk and log
        // each time.
        textures_[name] = 0;
        return nullptr;
    }
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Row length is context-wide state; a value left by another upload would make GL step through
    // these tightly packed rows wrongly.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.w, img.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels);
    DeferredMips::Generate(tex, GL_LINEAR_MIPMAP_LINEAR);
    textures_[name] = tex;
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex));
}

void SpriteLibrary::ReleaseGl() {
    for (auto& [name, tex] : textures_)
        if (tex) {
            // Comes before the delete, because GL may give a freed texture name to a new texture.
            DeferredMips::Forget(tex);
            glDeleteTextures(1, &tex);
        }
    textures_.clear();
}

std::optional<Vector2> SpriteLibrary::NativeSize(const std::string& name) {
    // Shared by the whole program and not emptied by ReleaseGl. Failures are stored too, so a file
    // added later is not noticed.
    static std::map<std::string, std::optional<Vector2>> cache;  // file facts, not widget state
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    int w = 0, h = 0, c = 0;
    std::optional<Vector2> size;
    if (stbi_info(SpriteFile(name).c_str(), &w, &h, &c)) size = Vector2(w, h);
    cache[name] = size;
    return size;
}

}  // namespace engine
