/*
 * Turns screen elements into ImGui draw list geometry. A caller takes an element's Frame, notes
 * the vertex count with BeginShape, draws upright shapes inside the frame and calls EndShape,
 * which turns the new vertices about the frame's centre. Rounded shapes share one outline
 * generator and reuse the scratch buffers, so a buffer's points last only until the next shape is
 * built. Images with their own material are stored as records and drawn from a callback when the
 * list is rendered.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

#include <imgui_internal.h>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// A corner has one point more than it has segments, so a full outline is 4 * 11 = 44 points.
constexpr int kCornerSegments = 10;
constexpr float kTau = 6.28318530718f;

ImVec2 Add(ImVec2 a, ImVec2 b) { return {a.x + b.x, a.y + b.y}; }
ImVec2 Sub(ImVec2 a, ImVec2 b) { return {a.x - b.x, a.y - b.y}; }
ImVec2 Mul(ImVec2 a, float s) { return {a.x * s, a.y * s}; }
float Length(ImVec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
}  // namespace

UiPainter::UiPainter(ImDrawList* dl, FontLibrary& fonts, SpriteLibrary* sprites, Vector2 screen, Vector2 fb)
    : drawList_(dl), fonts_(fonts), sprites_(sprites), screen_(screen), fb_(fb) {
    // A screen side of zero falls back to a scale of 1 instead of dividing by zero.
    scale_ = {screen.x > 0 ? fb.x / screen.x : 1.0f, screen.y > 0 ? fb.y / screen.y : 1.0f};
}

ImU32 UiPainter::ToU32(const Color& c) {
    // Adding 0.5 rounds to the nearest step instead of down: 0.5 becomes 128. The clamp keeps a
    // channel from spilling into its neighbour's bits.
    auto ch = [](float v) { return static_cast<ImU32>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

// Screen y runs up and framebuffer y runs down. With a framebuffer 2000 high and a scale of 2, y =
// 100 lands at 2000 - 200 = 1800.
ImVec2 UiPainter::ToFramebuffer(Vector2 p) const { return {p.x * scale_.x, fb_.y - p.y * scale_.y}; }

UiPainter::Frame UiPainter::FrameOf(const RectTransform& rt) const {
    const auto& c = rt.worldCorners();
    const ImVec2 bl = ToFramebuffer(c[0]), tl = ToFramebuffer(c[1]), br = ToFramebuffer(c[3]);
    // Width and height are edge lengths, so they stay right when the element is turned; min and
    // max then describe the box as if it were upright.
    const ImVec2 wv = Sub(br, bl), hv = Sub(bl, tl);
    const float w = Length(wv), h = Length(hv);
    Frame f;
    f.center = Mul(Add(tl, br), 0.5f);
    f.min = {f.center.x - w * 0.5f, f.center.y - h * 0.5f};
    f.max = {f.center.x + w * 0.5f, f.center.y + h * 0.5f};
    f.angle = (w > 0) ? std::atan2(wv.y, wv.x) : 0.0f;
    const UiRect& r = rt.rect();
    // A 100-unit width covering 200 pixels gives 2. Height stands in when the width is zero, and 1
    // when both are.
    f.pixelsPerUnit = r.width > 0 ? w / r.width : (r.height > 0 ? h / r.height : 1.0f);
    return f;
}

// Turns every vertex from start to the end of the buffer, so whatever was drawn since BeginShape
// moves together. Almost upright frames are left as they are.
void UiPainter::EndShape(int start, const Frame& f) {
    if (std::fabs(f.angle) < 1e-4f) return;
    const float cs = std::cos(f.angle), sn = std::sin(f.angle);
    for (int i = start; i < drawList_->VtxBuffer.Size; ++i) {
        ImVec2& p = drawList_->VtxBuffer[i].pos;
        const float x = p.x - f.center.x, y = p.y - f.center.y;
        p = {f.center.x + x * cs - y * sn, f.center.y + x * sn + y * cs};
    }
}

ImVec4 UiPainter::ClipToFramebuffer(const UiRect& clip) const {
    // The flip in y makes the clip's upper edge (yMax) the smaller framebuffer y, so the result is
    // ordered left, top, right, bottom.
    const ImVec2 a = ToFramebuffer({clip.xMin(), clip.yMax()});
    const ImVec2 b = ToFramebuffer({clip.xMax(), clip.yMin()});
    return {a.x, a.y, b.x, b.y};
}

void UiPainter::PushClip(const UiRect& clip) {
    const ImVec4 r = ClipToFramebuffer(clip);
    // The last argument intersects with the clip already in force, so a nested clip can only
    // shrink it. Each push needs a matching PopClip.
    drawList_->PushClipRect({r.x, r.y}, {r.z, r.w}, true);
}

void UiPainter::PopClip() { drawList_->PopClipRect(); }

void UiPainter::RoundedRectPoints(ImVec2 a, ImVec2 b, float radius, float offset, std::vector<ImVec2>& out, bool unique) {
    out.clear();
    // The radius can't exceed half the shorter side, or the corner arcs would overlap; a large
    // radius therefore gives a pill.
    const float r = std::clamp(radius, 0.0f, std::min(b.x - a.x, b.y - a.y) * 0.5f);
    // The offset changes the arc's radius but keeps its centre: radius 10 with offset -4 gives an
    // arc of 6, and the straight edges move in by 4 too.
    const float ro = std::max(0.0f, r + offset);
    // Corner centres clockwise on screen (y down) from the top-left, with their start angles.
    const ImVec2 centres[4] = {{a.x + r, a.y + r}, {b.x - r, a.y + r}, {b.x - r, b.y - r}, {a.x + r, b.y - r}};
    const float starts[4] = {kTau * 0.5f, kTau * 0.75f, 0.0f, kTau * 0.25f};
    // A negative offset past the radius pulls the straight edges in as well.
    const float inset = std::min(0.0f, r + offset);
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= kCornerSegments; ++i) {
            const float t = starts[k] + (kTau * 0.25f) * static_cast<float>(i) / kCornerSegments;
            const ImVec2 n{std::cos(t), std::sin(t)};
            const float sx = n.x >= 0 ? 1.0f : -1.0f, sy = n.y >= 0 ? 1.0f : -1.0f;
            const ImVec2 p{centres[k].x + n.x * ro + sx * inset, centres[k].y + n.y * ro + sy * inset};
            // A pill's straight sides have no length: repeated points would give the fill's
            // anti-aliased fringe a zero normal (a stray line across the shape).
            if (unique && !out.empty() && std::fabs(out.back().x - p.x) < 0.01f && std::fabs(out.back().y - p.y) < 0.01f) continue;
            out.push_back(p);
        }
    }
    // The outline is closed, so its end must not repeat its first point either.
    while (unique && out.size() > 1 && std::fabs(out.back().x - out.front().x) < 0.01f && std::fabs(out.back().y - out.front().y) < 0.01f)
        out.pop_back();
}

void UiPainter::FillRoundedRect(ImVec2 a, ImVec2 b, float radius, ImU32 col) {
    if (b.x <= a.x || b.y <= a.y) return;
    if (radius < 0.5f) {
        drawList_->AddRectFilled(a, b, col);
        return;
    }
    RoundedRectPoints(a, b, radius, 0.0f, scratch_);
    drawList_->AddConvexPolyFilled(scratch_.data(), static_cast<int>(scratch_.size()), col);
}

// Fills in c0, then recolours only the vertices just added by their position between a and p1.
// Alpha is kept from the fill, which preserves the soft edge and means that c1's alpha has no
// effect.
void UiPainter::FillRoundedRectGradient(ImVec2 a, ImVec2 b, float radius, ImU32 c0, ImU32 c1, bool vertical) {
    const int start = drawList_->VtxBuffer.Size;
    FillRoundedRect(a, b, radius, c0);
    const ImVec2 p1 = vertical ? ImVec2(a.x, b.y) : ImVec2(b.x, a.y);
    ImGui::ShadeVertsLinearColorGradientKeepAlpha(drawList_, start, drawList_->VtxBuffer.Size, a, p1, c0, c1);
}

void UiPainter::SoftRoundedRect(ImVec2 a, ImVec2 b, float radius, ImU32 col, float feather) {
    if (feather < 1.0f) {
        FillRoundedRect(a, b, radius, col);
        return;
    }
    // The core and the rim pair up point by point, so both keep every point: a corner whose
    // core radius shrinks to nothing (a square image) would otherwise lose its points and
    // pair the core with another corner's rim, and a rectangle of no size would leave a single
    // core point whose rim writes past what was reserved.
    RoundedRectPoints(a, b, radius, -feather * 0.5f, scratch_, false);
    RoundedRectPoints(a, b, radius, feather * 0.5f, scratch2_, false);
    const int n = static_cast<int>(scratch_.size());
    const ImVec2 uv = drawList_->_Data->TexUvWhitePixel;
    // The rim keeps the core's red, green and blue with zero alpha, so the colour fades without
    // shifting towards black.
    const ImU32 clear = col & ~IM_COL32_A_MASK;
    const ImU32 core = col;
    // The reserved counts must match what is written below. With n = 44 that is 126 core indices
    // plus 264 rim indices, and 88 vertices.
    drawList_->PrimReserve(3 * (n - 2) + 6 * n, 2 * n);
    // Read after PrimReserve, which may start a new vertex offset and reset the current index.
    const auto base = static_cast<ImDrawIdx>(drawList_->_VtxCurrentIdx);
    for (int i = 0; i < n; ++i) drawList_->PrimWriteVtx(scratch_[i], uv, core);
    for (int i = 0; i < n; ++i) drawList_->PrimWriteVtx(scratch2_[i], uv, clear);
    for (int i = 1; i < n - 1; ++i) {
        drawList_->PrimWriteIdx(base);
        drawList_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        drawList_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    for (int i = 0; i < n; ++i) {
        // The modulo joins the last point to the first, closing the ring. A point's rim partner
        // lies n vertices further on.
        const auto i0 = static_cast<ImDrawIdx>(base + i), i1 = static_cast<ImDrawIdx>(base + (i + 1) % n);
        const auto o0 = static_cast<ImDrawIdx>(i0 + n), o1 = static_cast<ImDrawIdx>(i1 + n);
        drawList_->PrimWriteIdx(i0); drawList_->PrimWriteIdx(i1); drawList_->PrimWriteIdx(o1);
        drawList_->PrimWriteIdx(i0); drawList_->PrimWriteIdx(o1); drawList_->PrimWriteIdx(o0);
    }
}

void UiPainter::OutlineRoundedRect(ImVec2 a, ImVec2 b, float radius, ImU32 col, float thickness) {
    if (thickness <= 0) return;
    // The stroke is centred on its path, so moving the path in by half the thickness keeps it
    // inside the box: 4 pixels thick covers 0 to 4 from the edge.
    RoundedRectPoints(a, b, radius, -thickness * 0.5f, scratch_);
    drawList_->AddPolyline(scratch_.data(), static_cast<int>(scratch_.size()), col, ImDrawFlags_Closed, thickness);
}

void UiPainter::FillRadial(ImVec2 a, ImVec2 b, float amount, int origin, bool clockwise, bool ellipse, ImU32 col,
                           ImTextureID texture) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0 || b.x <= a.x || b.y <= a.y) return;
    const ImVec2 c = Mul(Add(a, b), 0.5f);
    const float hw = (b.x - a.x) * 0.5f, hh = (b.y - a.y) * 0.5f;
    // Screen angles (y down): right 0, bottom a quarter turn, left half, top three quarters.
    const float startByOrigin[4] = {kTau * 0.25f, 0.0f, kTau * 0.75f, kTau * 0.5f};
    const float start = startByOrigin[std::clamp(origin, 0, 3)];
    // With y down, growing angles run clockwise on screen.
    const float dir = clockwise ? 1.0f : -1.0f;
    const float sweep = amount * kTau;
    std::vector<float> angles;
    // A full turn takes 64 steps and a quarter takes 16; very small amounts still get 2.
    const int steps = std::max(2, static_cast<int>(std::ceil(64 * amount)));
    for (int i = 0; i <= steps; ++i) angles.push_back(sweep * static_cast<float>(i) / steps);
    if (!ellipse) {  // keep the rectangle's corners sharp
        const float cornerAngles[4] = {std::atan2(hh, hw), kTau * 0.5f - std::atan2(hh, hw),
                                       kTau * 0.5f + std::atan2(hh, hw), kTau - std::atan2(hh, hw)};
        for (float ca : cornerAngles) {
            // The angle from the start to this corner, measured in the sweep direction; the two
            // added turns keep fmod's input positive. For a square filled clockwise from the top,
            // the bottom right corner lies 0.375 of a turn on and joins once the sweep passes it.
            float rel = std::fmod((ca - start) * dir + 2 * kTau, kTau);
            if (rel > 0 && rel < sweep) angles.push_back(rel);
        }
        // The corners were added at the end, and the fan needs its points in sweep order.
        std::sort(angles.begin(), angles.end());
    }
    scratch_.clear();
    for (float rel : angles) {
        const float t = start + dir * rel;
        const float cs = std::cos(t), sn = std::sin(t);
        float k;
        if (ellipse) k = 1.0f;
        else k = std::min(std::fabs(cs) > 1e-6f ? hw / std::fabs(cs) : 1e9f, std::fabs(sn) > 1e-6f ? hh / std::fabs(sn) : 1e9f);
        scratch_.push_back(ellipse ? ImVec2(c.x + cs * hw, c.y + sn * hh) : ImVec2(c.x + cs * k, c.y + sn * k));
    }
    // Set before reserving, because a texture change can begin a new draw command and these
    // indices must belong to it.
    if (texture) drawList_->PushTextureID(texture);
    const int n = static_cast<int>(scratch_.size());
    auto uvOf = [&](ImVec2 p) {
        if (!texture) return drawList_->_Data->TexUvWhitePixel;
        // The texture is mapped over the whole box, so a partial fill uncovers the picture without
        // stretching it.
        return ImVec2((p.x - a.x) / (b.x - a.x), (p.y - a.y) / (b.y - a.y));
    };
    // The centre is one extra vertex, and n rim points span n - 1 triangles. The fan stays open,
    // since a full turn already repeats the first point at its end.
    drawList_->PrimReserve(3 * (n - 1), n + 1);
    const auto base = static_cast<ImDrawIdx>(drawList_->_VtxCurrentIdx);
    drawList_->PrimWriteVtx(c, uvOf(c), col);
    for (const ImVec2& p : scratch_) drawList_->PrimWriteVtx(p, uvOf(p), col);
    for (int i = 1; i < n; ++i) {
        drawList_->PrimWriteIdx(base);
        drawList_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        drawList_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    if (texture) drawList_->PopTextureID();
}

bool UiPainter::FillShape(const std::string& shape, ImVec2 a, ImVec2 b, ImU32 col) {
    const ImVec2 c = Mul(Add(a, b), 0.5f);
    const float hw = (b.x - a.x) * 0.5f, hh = (b.y - a.y) * 0.5f, s = std::min(hw, hh);
    // An empty box counts as handled before the name is looked at, so true does not prove that the
    // shape exists.
    if (s <= 0) return true;
    scratch_.clear();
    if (shape == "circle") {
        // Larger circles get more points: a half size of 100 gives 80, within the limits of 24 and
        // 128.
        const int n = std::clamp(static_cast<int>(std::max(hw, hh) * 0.8f), 24, 128);
        for (int i = 0; i < n; ++i) {
            const float t = kTau * static_cast<float>(i) / n;
            scratch_.push_back({c.x + std::cos(t) * hw, c.y + std::sin(t) * hh});
        }
        drawList_->AddConvexPolyFilled(scratch_.data(), n, col);
    } else if (shape == "star") {
        // Five tips around a pentagon; each tip is its own convex piece.
        ImVec2 outer[5], inner[5];
        for (int i = 0; i < 5; ++i) {
            const float t = -kTau * 0.25f + kTau * static_cast<float>(i) / 5;
            // The notches sit a tenth of a turn after their tips, halfway to the next one.
            const float ti = t + kTau / 10;
            outer[i] = {c.x + std::cos(t) * s, c.y + std::sin(t) * s};
            inner[i] = {c.x + std::cos(ti) * s * 0.45f, c.y + std::sin(ti) * s * 0.45f};
        }
        drawList_->AddConvexPolyFilled(inner, 5, col);
        // Tip i stands between the notch before it and its own, so tip 0 uses notches 4 and 0.
        for (int i = 0; i < 5; ++i) drawList_->AddTriangleFilled(inner[(i + 4) % 5], outer[i], inner[i], col);
    } else if (shape == "square") {
        drawList_->AddRectFilled({c.x - s * 0.85f, c.y - s * 0.85f}, {c.x + s * 0.85f, c.y + s * 0.85f}, col);
    } else if (shape == "diamond") {
        const ImVec2 pts[4] = {{c.x, c.y - s}, {c.x + s, c.y}, {c.x, c.y + s}, {c.x - s, c.y}};
        drawList_->AddConvexPolyFilled(pts, 4, col);
    } else if (shape == "hexagon") {
        ImVec2 pts[6];
        for (int i = 0; i < 6; ++i) {
            const float t = kTau * static_cast<float>(i) / 6;
            pts[i] = {c.x + std::cos(t) * s, c.y + std::sin(t) * s};
        }
        drawList_->AddConvexPolyFilled(pts, 6, col);
    } else if (shape == "triangle") {
        drawList_->AddTriangleFilled({c.x, a.y}, {b.x, b.y}, {a.x, b.y}, col);
    } else if (shape == "play") {
        drawList_->AddTriangleFilled({a.x + hw * 0.2f, a.y}, {b.x, c.y}, {a.x + hw * 0.2f, b.y}, col);
    } else if (shape == "check") {
        const ImVec2 pts[3] = {{c.x - s * 0.75f, c.y}, {c.x - s * 0.2f, c.y + s * 0.55f}, {c.x + s * 0.8f, c.y - s * 0.6f}};
        drawList_->AddPolyline(pts, 3, col, ImDrawFlags_None, s * 0.3f);
        // The discs have half the stroke's width as radius, which rounds the two ends and the
        // bend.
        drawList_->AddCircleFilled(pts[0], s * 0.15f, col);
        drawList_->AddCircleFilled(pts[1], s * 0.15f, col);
        drawList_->AddCircleFilled(pts[2], s * 0.15f, col);
    } else if (shape == "gear") {
        // A ring with eight teeth; the hole shows what is behind, as a real cut-out would.
        drawList_->AddCircle(c, s * 0.5f, col, 32, s * 0.34f);
        // The ring reaches out to 0.67 of s and the teeth start at 0.6, so they overlap without a
        // gap.
        for (int i = 0; i < 8; ++i) {
            const float t = kTau * static_cast<float>(i) / 8;
            const ImVec2 d{std::cos(t), std::sin(t)};
            drawList_->AddLine({c.x + d.x * s * 0.6f, c.y + d.y * s * 0.6f}, {c.x + d.x * s * 0.95f, c.y + d.y * s * 0.95f},
                               col, s * 0.26f);
        }
    } else if (shape == "heart") {
        // Two lobes over a point.
        const float r = s * 0.48f;
        const ImVec2 left{c.x - s * 0.44f, c.y - s * 0.28f}, right{c.x + s * 0.44f, c.y - s * 0.28f};
        drawList_->AddCircleFilled(left, r, col, 24);
        drawList_->AddCircleFilled(right, r, col, 24);
        // This piece fills the space between the lobes and narrows to the tip below.
        const ImVec2 pts[4] = {{left.x - r * 0.92f, left.y + r * 0.38f}, {c.x, c.y - s * 0.2f},
                               {right.x + r * 0.92f, right.y + r * 0.38f}, {c.x, c.y + s * 0.9f}};
        drawList_->AddConvexPolyFilled(pts, 4, col);
    } else if (shape == "lock") {
        // A shackle over a body.
        const float r = s * 0.42f, top = c.y - s * 0.2f;
        drawList_->PathLineTo({c.x - r, c.y + s * 0.1f});
        // From half a turn to a full turn the arc passes over the top, as y runs down. The legs
        // end below the body's upper edge, so the two parts join.
        drawList_->PathArcTo({c.x, top}, r, kTau * 0.5f, kTau, 16);
        drawList_->PathLineTo({c.x + r, c.y + s * 0.1f});
        drawList_->PathStroke(col, ImDrawFlags_None, s * 0.2f);
        drawList_->AddRectFilled({c.x - s * 0.72f, c.y - s * 0.02f}, {c.x + s * 0.72f, c.y + s * 0.9f}, col, s * 0.14f);
    } else if (shape == "cross") {
        const float k = s * 0.7f;
        drawList_->AddLine({c.x - k, c.y - k}, {c.x + k, c.y + k}, col, s * 0.3f);
        drawList_->AddLine({c.x - k, c.y + k}, {c.x + k, c.y - k}, col, s * 0.3f);
    } else {
        // Nothing has been drawn for an unknown name, and the caller can tell from the result.
        return false;
    }
    return true;
}

namespace {
void DrawScreenImage(const ImDrawList*, const ImDrawCmd* cmd) {
    // Works on a copy, because the clip in force is taken from the draw command at render time and
    // the stored record stays unchanged.
    auto draw = *static_cast<const ScreenImageDraw*>(cmd->UserCallbackData);
    draw.clip = {cmd->ClipRect.x, cmd->ClipRect.y, cmd->ClipRect.z, cmd->ClipRect.w};
    draw.clipped = true;
    ScreenImageRenderer::Draw(draw);
}
}  // namespace

void UiPainter::MaterialImage(const Frame& f, ScreenImageDraw draw) {
    if (!imageStore_ || f.max.x <= f.min.x || f.max.y <= f.min.y) return;
    const float cs = std::cos(f.angle), sn = std::sin(f.angle);
    const ImVec2 box[4] = {{f.min.x, f.max.y}, {f.min.x, f.min.y}, {f.max.x, f.min.y}, {f.max.x, f.max.y}};
    // The corners are turned here because a callback adds no vertices for EndShape to turn. They
    // run bottom left, top left, top right, bottom right.
    for (int i = 0; i < 4; ++i) {
        const float x = box[i].x - f.center.x, y = box[i].y - f.center.y;
        draw.corners[static_cast<std::size_t>(i)] = {f.center.x + x * cs - y * sn, f.center.y + x * sn + y * cs};
    }
    draw.framebufferSize = fb_;
    imageStore_->push_back(std::move(draw));
    // The callback keeps a pointer to the record. Adding to the end of a deque leaves earlier
    // elements in place, so pointers from previous calls stay valid; the store must not be cleared
    // before the list is rendered.
    drawList_->AddCallback(DrawScreenImage, &imageStore_->back());
    // Restores ImGui's own render state for the shapes that follow the material's draw.
    drawList_->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

void UiPainter::Image(ImTextureID texture, ImVec2 a, ImVec2 b, ImVec2 uv0, ImVec2 uv1, ImU32 col, float radius) {
    // Below half a pixel the rounding would not show, so a plain quad is enough.
    if (radius >= 0.5f) drawList_->AddImageRounded(texture, a, b, uv0, uv1, col, radius);
    else drawList_->AddImage(texture, a, b, uv0, uv1, col);
}

}  // namespace engine
