/*
 * Draws an armed frame: the renderer's cameras first, then the overlays on top, timed as one.
 * Creating a system makes it the active one, and destroying the active one hands back to its
 * predecessor.
 */
#include "engine/render/RenderSystem.h"

#include <chrono>

#include "engine/render/OverlayDispatch.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
RenderSystem* active = nullptr;
}

RenderSystem::RenderSystem(Renderer* renderer) : renderer_(renderer), previous_(active) { active = this; }
RenderSystem::~RenderSystem() {
    if (active == this) active = previous_;
}

RenderSystem* RenderSystem::Active() { return active; }

void RenderSystem::SetFramebufferSize(int width, int height) {
    width_ = width;
    height_ = height;
}

// Reading clears the flag, so one drawn frame is reported once.
bool RenderSystem::TakeDrawn() {
    const bool d = drawn_;
    drawn_ = false;
    return d;
}

void RenderSystem::EndFrame() {
    if (!renderer_ || !drawNext_) return;
    const auto start = std::chrono::steady_clock::now();
    renderer_->RenderFrame(width_, height_);
    PaintOverlays(width_, height_);
    drawn_ = true;
    lastDrawMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine
