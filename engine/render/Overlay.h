#pragma once

namespace engine {

/// Something painted over the 3D scene in every drawn frame (the screens layer, the debug
/// console), with the GL context current and the default framebuffer bound. Painters run in
/// the order they were added, so a later one draws on top.
class OverlayPainter {
public:
    virtual ~OverlayPainter() = default;
    virtual void Paint(int framebufferWidth, int framebufferHeight) = 0;
    /// Sees every SDL event first (pass `const SDL_Event*`); true when it used the event and the
    /// game's pointer input should not get it (a focused text field, the open console).
    virtual bool HandleSdlEvent(const void* /*sdlEvent*/) { return false; }
    /// Called when the GL context is about to go away: free GL objects now.
    virtual void ReleaseGl() {}
};

void AddOverlayPainter(OverlayPainter* painter);
void RemoveOverlayPainter(OverlayPainter* painter);

}  // namespace engine
