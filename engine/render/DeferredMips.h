#pragma once
#include <cstddef>

#include <epoxy/gl.h>

namespace engine {

/// Mip levels made once the first screen is up. On a software rasteriser the driver's first mip
/// generation builds a drawing program of its own (about 110 ms on llvmpipe), and the start
/// screen waited for it. While deferring, a texture goes up with its base level only, sampled
/// linearly (complete without levels), and gets its levels when deferring stops.
class DeferredMips {
public:
    /// Starts holding levels back, or stops and makes every level held back.
    static void SetDeferring(bool on);
    static bool Deferring();
    /// For the bound 2D texture `texture`, whose base level was just uploaded: its levels and
    /// `minFilter` (a mip filter) now, or base-level sampling until deferring stops.
    static void Generate(GLuint texture, GLint minFilter);
    /// The texture is about to go: its name may be handed out again, so nothing is made for it.
    static void Forget(GLuint texture);
    /// Textures still waiting for their levels.
    static std::size_t Pending();
};

}  // namespace engine
