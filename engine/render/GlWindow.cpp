/*
 * Opens an SDL window with a current OpenGL context and takes both down again. Create goes in a
 * fixed order: video subsystem, context attributes, window, context, version check, swap interval.
 * Each resource is recorded in the object as soon as it exists, so a throw part way lets the
 * destructor undo just what was done. GlContextState hears of the context's start and end, which
 * is how GlObject handles know whether their names still count.
 */
#include "engine/render/GlWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlObject.h"

namespace engine {

// SDL reads the variable when its video subsystem starts, so this has to run before Create. The
// last argument replaces a value already set.
void GlWindow::UseOffscreenDriver() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

std::unique_ptr<GlWindow> GlWindow::Create(const Options& options) {
    // Plain new, because make_unique cannot reach the private constructor.
    std::unique_ptr<GlWindow> w(new GlWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    w->videoInit_ = true;

#ifdef __EMSCRIPTEN__
    // A page gets WebGL 2, which SDL asks for as OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // SDL uses these attributes while making the window and context, so they have to be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) throw std::runtime_error(std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError());
#ifndef __EMSCRIPTEN__  // the page checks for WebGL 2 before it loads the game
    // epoxy packs the version as major * 10 + minor, so 3.3 is 33 and 21 is reported as "2.1".
    if (epoxy_gl_version() < 33) throw std::runtime_error("OpenGL 3.3 is needed, the driver offers " +
                                                          std::to_string(epoxy_gl_version() / 10) + "." +
                                                          std::to_string(epoxy_gl_version() % 10));
#endif
    // Has to come before the first GlObject is made: a handle keeps the generation it was born in,
    // and one born in generation 0 would test false from here on.
    GlContextState::ContextCreated();
    // Adaptive vsync first (a late frame tears rather than waiting a whole refresh), then plain.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    Log::Info("GL: {} ({}), video driver {}", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)), SDL_GetCurrentVideoDriver());
    return w;
}

GlWindow::~GlWindow() {
    if (context_) {
        // Told before the context goes, so handles released later see generation 0 and skip their
        // GL call.
        GlContextState::ContextDestroyed();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Can be larger than windowSize() on a high-DPI display: 540 x 960 points at scale 2 are 1080 x
// 1920 pixels.
glm::ivec2 GlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 GlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
