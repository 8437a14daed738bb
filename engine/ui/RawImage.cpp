#include "engine/ui/RawImage.h"

#include <cstdint>

#include "engine/core/Reflect.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine {

ENGINE_COMPONENT(RawImage, Graphic) { b.Field("cornerRadius", &RawImage::cornerRadius).Range(0, 10000); }

void RawImage::Paint(UiPainter& p, float alpha) {
    RectTransform* rt = rectTransform();
    if (!rt || !texture || !texture->colorTexture() || color.a <= 0) return;
    const UiPainter::Frame f = p.FrameOf(*rt);
    const auto id = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture->colorTexture()));
    // GL textures keep their bottom row first: the picture is flipped back here.
    p.Image(id, f.min, f.max, {0, 1}, {1, 0}, UiPainter::ToU32(PaintColor(color, alpha)), cornerRadius * f.pixelsPerUnit);
}

}  // namespace engine
