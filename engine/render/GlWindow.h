#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace engine {

/// An SDL window with an OpenGL 3.3 core context, made current. The offscreen video driver
/// (SDL_VIDEODRIVER=offscreen, Mesa EGL) gives the same context without a display.
class GlWindow {
public:
    struct Options {
        std::string title = "Kitrace";
        int width = 540;    ///< points
        int height = 960;   ///< points
        bool hidden = false;
        bool resizable = true;
        bool vsync = true;
    };

    /// Throws std::runtime_error with SDL's reason when no window or context can be made.
    static std::unique_ptr<GlWindow> Create(const Options& options);
    /// Makes the video driver the offscreen one for every window made after this call.
    static void UseOffscreenDriver();
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    glm::ivec2 drawableSize() const;  ///< pixels
    glm::ivec2 windowSize() const;    ///< points (the unit of mouse and touch events)
    void Swap();

private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool videoInit_ = false;
};

}  // namespace engine
