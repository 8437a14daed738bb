#pragma once
#include "engine/core/Engine.h"

namespace engine {

class Renderer;

/// Joins the frame at step 8: draws every enabled camera (by depth), then the overlay painters.
/// Without a renderer (headless) it draws nothing. With several logic frames per draw, the
/// application arms the draw for the last of them only.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Renderer* renderer);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The system of the running application (or test), null when none.
    static RenderSystem* Active();
    Renderer* renderer() const { return renderer_; }

    void SetFramebufferSize(int width, int height);
    /// Whether the coming EndFrame draws (default: every frame).
    void SetDrawNextFrame(bool draw) { drawNext_ = draw; }
    /// True once after each drawn frame (the application then swaps buffers).
    bool TakeDrawn();
    /// Wall time of the last drawn frame: the cameras and the overlay painters.
    double lastDrawMilliseconds() const { return lastDrawMs_; }

    void EndFrame() override;

private:
    Renderer* renderer_;
    RenderSystem* previous_;
    int width_ = 540, height_ = 960;
    bool drawNext_ = true;
    bool drawn_ = false;
    double lastDrawMs_ = 0;
};

}  // namespace engine
