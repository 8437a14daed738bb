#include "engine/render/Overlay.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/render/OverlayDispatch.h"

namespace engine {

namespace {
std::vector<OverlayPainter*>& Painters() {
    static std::vector<OverlayPainter*> painters;
    return painters;
}
bool Registered(OverlayPainter* p) {
    const auto& v = Painters();
    return std::find(v.begin(), v.end(), p) != v.end();
}
}  // namespace

void AddOverlayPainter(OverlayPainter* painter) {
    if (painter && !Registered(painter)) Painters().push_back(painter);
}

void RemoveOverlayPainter(OverlayPainter* painter) {
    auto& v = Painters();
    v.erase(std::remove(v.begin(), v.end(), painter), v.end());
}

// Painters may add or remove painters (themselves included) while being called: walk a copy and
// skip any that left in the meantime.
void PaintOverlays(int width, int height) {
    const auto painters = Painters();
    for (OverlayPainter* p : painters)
        if (Registered(p)) p->Paint(width, height);
}

void PaintDataErrorFrame(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.12f, 0.12f, 0.14f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    PaintOverlays(width, height);
}

bool OverlaysHandleSdlEvent(const void* sdlEvent) {
    const auto painters = Painters();
    // The painter drawn on top sees the event first.
    for (auto it = painters.rbegin(); it != painters.rend(); ++it)
        if (Registered(*it) && (*it)->HandleSdlEvent(sdlEvent)) return true;
    return false;
}

void ReleaseOverlaysGl() {
    const auto painters = Painters();
    for (OverlayPainter* p : painters)
        if (Registered(p)) p->ReleaseGl();
}

}  // namespace engine
