/*
 * Copies pixels from GL into memory and moves them to and from PNG files. Buffers hold width *
 * height * 4 bytes without padding, so what ReadFramebuffer returns can go straight to WritePng
 * with the same size. The stb flip settings are global, so each is switched on for one call and
 * off again to leave other users of stb unaffected.
 */
#include "engine/render/Screenshot.h"

#include <epoxy/gl.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::vector<std::uint8_t> Screenshot::ReadFramebuffer(int width, int height) {
    // The factors are widened before multiplying, so a large size cannot overflow int.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // The frame is opaque; some drivers leave blended alpha in the back buffer.
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return px;
}

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                          std::string* error) {
    // The encoder trusts width and height and would read past a shorter buffer; a 2 x 2 image
    // needs exactly 16 bytes.
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        if (error) *error = "the image has the wrong number of pixels";
        return false;
    }
    // Cleared so that a failure below does not report a stale error from some earlier call.
    errno = 0;
    stbi_flip_vertically_on_write(1);  // our rows are bottom-up; the file wants the top row first
    const int ok = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        if (error) *error = errno ? std::strerror(errno) : "cannot write the PNG";
        return false;
    }
    return true;
}

bool Screenshot::ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    int channels = 0;
    stbi_set_flip_vertically_on_load(1);
    // The final 4 asks for RGBA whatever the file holds; `channels` only receives the file's own
    // count. On failure `rgba` keeps its old contents.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    stbi_set_flip_vertically_on_load(0);
    if (!data) return false;
    rgba.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace engine
