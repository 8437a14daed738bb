#pragma once
#include <deque>
#include <string>
#include <vector>

#include <imgui.h>

#include "engine/core/MathUtil.h"
#include "engine/render/ScreenImageRenderer.h"
#include "engine/ui/UiRect.h"

namespace engine {

class FontLibrary;
class SpriteLibrary;
class RectTransform;

/// Draws screen elements into an ImGui draw list, in framebuffer pixels (y down). Elements
/// are drawn unrotated inside their pixel frame and then turned with their Transform.
class UiPainter {
public:
    UiPainter(ImDrawList* drawList, FontLibrary& fonts, SpriteLibrary* sprites, Vector2 screenSize, Vector2 framebufferSize);

    /// An element's box in framebuffer pixels before its rotation, and pixels per canvas unit.
    struct Frame {
        ImVec2 min, max, center;
        float angle = 0;          ///< radians, framebuffer orientation
        float pixelsPerUnit = 1;
    };
    Frame FrameOf(const RectTransform& rt) const;
    /// Marks the start of an element's vertices; EndShape turns them by the frame's angle.
    int BeginShape() const { return drawList_->VtxBuffer.Size; }
    void EndShape(int start, const Frame& frame);

    ImVec2 ToFramebuffer(Vector2 screenPoint) const;
    ImVec4 ClipToFramebuffer(const UiRect& screenClip) const;
    void PushClip(const UiRect& screenClip);
    void PopClip();

    static ImU32 ToU32(const Color& c);

    // Shapes, all in framebuffer pixels.
    void FillRoundedRect(ImVec2 a, ImVec2 b, float radius, ImU32 col);
    /// c0 at the top (vertical) or left (horizontal), c1 at the other end.
    void FillRoundedRectGradient(ImVec2 a, ImVec2 b, float radius, ImU32 c0, ImU32 c1, bool vertical);
    /// A rounded rectangle whose edge fades out over `feather` pixels (shadows, glows).
    void SoftRoundedRect(ImVec2 a, ImVec2 b, float radius, ImU32 col, float feather);
    void OutlineRoundedRect(ImVec2 a, ImVec2 b, float radius, ImU32 col, float thickness);
    /// Radial fill: a fan from the centre over `amount` of a turn, starting at `origin`
    /// (0 bottom, 1 right, 2 top, 3 left), over the rectangle or the ellipse inside it.
    void FillRadial(ImVec2 a, ImVec2 b, float amount, int origin, bool clockwise, bool ellipse, ImU32 col,
                    ImTextureID texture = nullptr);
    /// Built-in vector sprites ("circle", "star", "triangle", "check", "cross", "play", "square",
    /// "diamond", "hexagon", "gear", "heart", "lock").
    bool FillShape(const std::string& shape, ImVec2 a, ImVec2 b, ImU32 col);
    void Image(ImTextureID texture, ImVec2 a, ImVec2 b, ImVec2 uv0, ImVec2 uv1, ImU32 col, float radius);
    /// A picture drawn through its own material, over the frame's box turned with the frame.
    /// It is drawn in its place among the other shapes when the draw list is rendered; the
    /// record lives in the store until the next paint. Without a store (painting without GL)
    /// nothing is recorded.
    void MaterialImage(const Frame& frame, ScreenImageDraw draw);
    void SetImageStore(std::deque<ScreenImageDraw>* store) { imageStore_ = store; }

    ImDrawList* drawList() const { return drawList_; }
    FontLibrary& fonts() const { return fonts_; }
    SpriteLibrary* sprites() const { return sprites_; }

    /// `unique`: repeated points are left out (filled outlines need it); without it every corner
    /// gives the same number of points, so two outlines pair up point by point.
    static void RoundedRectPoints(ImVec2 a, ImVec2 b, float radius, float offset, std::vector<ImVec2>& out,
                                  bool unique = true);

private:
    ImDrawList* drawList_;
    FontLibrary& fonts_;
    SpriteLibrary* sprites_;
    Vector2 screen_, fb_;
    Vector2 scale_;  ///< framebuffer pixels per screen pixel
    std::deque<ScreenImageDraw>* imageStore_ = nullptr;
    std::vector<ImVec2> scratch_, scratch2_;
};

}  // namespace engine
