/*
 * Paints a sprite, a named shape or a rounded rectangle, from back to front: shadow, fill,
 * outline. Paint takes the frame in framebuffer pixels, shrinks it if the sprite's aspect is to be
 * kept, then cuts it for a partial linear fill. Radial fills go to the painter with the box uncut.
 * Lengths given in canvas units are scaled by pixelsPerUnit first.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiPainter.h"

ENGINE_ENUM(engine::Image::Type, {{engine::Image::Type::Simple, "Simple"}, {engine::Image::Type::Filled, "Filled"}})
ENGINE_ENUM(engine::Image::FillMethod, {{engine::Image::FillMethod::Horizontal, "Horizontal"},
                                        {engine::Image::FillMethod::Vertical, "Vertical"},
                                        {engine::Image::FillMethod::Radial360, "Radial360"}})
ENGINE_ENUM(engine::Image::Gradient, {{engine::Image::Gradient::None, "None"},
                                      {engine::Image::Gradient::Vertical, "Vertical"},
                                      {engine::Image::Gradient::Horizontal, "Horizontal"}})

namespace engine {

// The type member is registered under the name imageType.
ENGINE_COMPONENT(Image, Graphic) {
    b.Field("sprite", &Image::sprite).Field("cornerRadius", &Image::cornerRadius).Range(0, 10000).Field("imageType", &Image::type);
    b.Field("fillMethod", &Image::fillMethod).Field("fillOrigin", &Image::fillOrigin);
    b.Field("fillAmount", &Image::fillAmount).Range(0, 1).Field("fillClockwise", &Image::fillClockwise);
    b.Field("preserveAspect", &Image::preserveAspect).Field("gradient", &Image::gradient);
    b.Field("gradientColor", &Image::gradientColor).Field("shadowColor", &Image::shadowColor);
    b.Field("shadowOffset", &Image::shadowOffset).Field("shadowSoftness", &Image::shadowSoftness);
    b.Field("outlineColor", &Image::outlineColor).Field("outlineWidth", &Image::outlineWidth);
}

// Only a sprite with a known native size has a preference; shapes and plain rectangles report
// none.
Vector2 Image::PreferredSize() const {
    if (sprite && !sprite.IsShape())
        if (auto size = SpriteLibrary::NativeSize(sprite.name)) return *size;
    return {-1, -1};
}

namespace {

/// Cuts the box (and the matching texture coordinates) down to the filled part.
void CutLinearFill(ImVec2& a, ImVec2& b, ImVec2& uv0, ImVec2& uv1, bool horizontal, int origin, float amount) {
    // The texture coordinates shrink with the box, so the picture is cropped and not squeezed. A
    // box 200 wide at amount 0.25 from origin 0 keeps its left 50 pixels and the texture range 0
    // to 0.25.
    if (horizontal) {
        const float w = (b.x - a.x) * amount;
        if (origin == 0) { b.x = a.x + w; uv1.x = uv0.x + (uv1.x - uv0.x) * amount; }
        else { a.x = b.x - w; uv0.x = uv1.x - (uv1.x - uv0.x) * amount; }
    } else {  // framebuffer y runs down: origin 0 (bottom) keeps the lower part
        const float h = (b.y - a.y) * amount;
        if (origin == 0) { a.y = b.y - h; uv0.y = uv1.y - (uv1.y - uv0.y) * amount; }
        else { b.y = a.y + h; uv1.y = uv0.y + (uv1.y - uv0.y) * amount; }
    }
}

}  // namespace

void Image::Paint(UiPainter& p, float alpha) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const UiPainter::Frame f = p.FrameOf(*rt);
    const int start = p.BeginShape();
    ImVec2 a = f.min, b = f.max;
    const float ppu = f.pixelsPerUnit;
    ImTextureID texture = nullptr;
    // The texture stays null for shapes and when the painter has no sprite library; the fill then
    // falls through to the untextured branches.
    if (sprite && !sprite.IsShape() && p.sprites()) texture = p.sprites()->Texture(sprite.name);
    if (texture && preserveAspect) {
        if (auto native = SpriteLibrary::NativeSize(sprite.name); native && native->x > 0 && native->y > 0) {
            // The smaller ratio fits the whole sprite inside. A 50 by 50 sprite in a 200 by 100
            // box gets k = min(4, 2) = 2, so it is drawn 100 by 100 around the centre.
            const float k = std::min((b.x - a.x) / native->x, (b.y - a.y) / native->y);
            const ImVec2 half{native->x * k * 0.5f, native->y * k * 0.5f};
            const ImVec2 c{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
            a = {c.x - half.x, c.y - half.y};
            b = {c.x + half.x, c.y + half.y};
        }
    }
    const float radius = cornerRadius * ppu;
    if (shadowColor.a > 0) {
        // Canvas y runs up and framebuffer y runs down, hence the minus: the default offset of -10
        // puts the shadow below the shape.
        const ImVec2 off{shadowOffset.x * ppu, -shadowOffset.y * ppu};
        // Drawn before the fill so that it lies underneath, and from the box before any fill cut,
        // so a partly filled image casts a whole shadow.
        p.SoftRoundedRect({a.x + off.x, a.y + off.y}, {b.x + off.x, b.y + off.y}, radius,
                          UiPainter::ToU32(PaintColor(shadowColor, alpha)), shadowSoftness * ppu);
    }
    const float amount = type == Type::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
    const ImU32 col = UiPainter::ToU32(PaintColor(color, alpha));
    // An empty fill or a transparent colour skips only the body; the shadow and outline are still
    // drawn.
    if (amount > 0 && color.a > 0) {
        ImVec2 uv0{0, 0}, uv1{1, 1};
        const bool radial = type == Type::Filled && fillMethod == FillMethod::Radial360;
        const bool circle = sprite.IsShape() && sprite.ShapeName() == "circle";
        // A full radial fill needs no wedge and takes the ordinary path, where corner radius and
        // gradient apply.
        if (radial && amount < 1.0f) {
            p.FillRadial(a, b, amount, fillOrigin, fillClockwise, circle, col, texture);
        } else {
            if (amount < 1.0f)
                CutLinearFill(a, b, uv0, uv1, fillMethod == FillMethod::Horizontal, fillOrigin, amount);
            // A texture takes precedence over a gradient, and so does a shape. After a cut, a
            // gradient spans only the part that remains.
            if (texture) {
                p.Image(texture, a, b, uv0, uv1, col, radius);
            } else if (sprite.IsShape()) {
                p.FillShape(sprite.ShapeName(), a, b, col);
            } else if (gradient != Gradient::None) {
                // The end colour also gets the tint and group alpha, so both ends fade together.
                const ImU32 top = UiPainter::ToU32(PaintColor(gradientColor, alpha));
                // Vertical: gradientColor at the top; horizontal: at the right end.
                if (gradient == Gradient::Vertical) p.FillRoundedRectGradient(a, b, radius, top, col, true);
                else p.FillRoundedRectGradient(a, b, radius, col, top, false);
            } else {
                p.FillRoundedRect(a, b, radius, col);
            }
        }
    }
    // Uses the frame's own corners, not a and b, so the outline of a partly filled bar surrounds
    // the whole bar.
    if (outlineColor.a > 0 && outlineWidth > 0)
        p.OutlineRoundedRect(f.min, f.max, radius, UiPainter::ToU32(PaintColor(outlineColor, alpha)), outlineWidth * ppu);
    p.EndShape(start, f);
}

}  // namespace engine
