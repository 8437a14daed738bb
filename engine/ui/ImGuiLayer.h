#pragma once
#include <map>
#include <vector>

#include "engine/render/Overlay.h"

namespace engine {

class UiSystem;

/// The one Dear ImGui frame per drawn frame: the canvases go into the background draw list,
/// the debug console is a window on top. Works in framebuffer pixels so the screen fonts are
/// rasterised at the sizes they are shown at. The GL and SDL backends start lazily on the
/// first paint (the GL context is current then) and stop in ReleaseGl.
class ImGuiLayer : public OverlayPainter {
public:
    explicit ImGuiLayer(UiSystem& ui) : ui_(ui) {}
    ~ImGuiLayer() override;
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    void Paint(int framebufferWidth, int framebufferHeight) override;
    bool HandleSdlEvent(const void* sdlEvent) override;
    void ReleaseGl() override;

private:
    void StartBackends();
    void NewFrame(int framebufferWidth, int framebufferHeight);
    /// Uploads the font atlases that have no texture yet and frees those of atlases gone.
    void SyncFontTextures();
    void DeleteFontTextures();

    UiSystem& ui_;
    bool glStarted_ = false;
    bool sdlStarted_ = false;
    bool deviceObjects_ = false;  ///< the GL backend made its objects (and our atlas replaced its font texture)
    std::map<unsigned, unsigned> fontTextures_;  ///< atlas serial → its glyphs as one channel (a GL name)
    // This ImGui reads keys as held or not once a frame, so a press and release between two
    // frames (a quick tap, a slow software-drawn frame) would never be seen: such a release
    // waits one frame. Scancodes.
    std::vector<int> pressedThisFrame_, releaseNextFrame_, releaseNow_;
};

}  // namespace engine
