/*
 * Draws a screen picture by handing its texture, material, tint and uvRect to the painter as one
 * ScreenImageDraw, and makes a private material copy on request. Paint leaves without drawing when
 * there is no rectangle, no visible alpha or a material whose shader is not a screen shader.
 */
#include "engine/ui/RawImage.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenImageRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine {

ENGINE_COMPONENT(RawImage, Graphic) {
    b.Field("material", &RawImage::material).Field("uvRect", &RawImage::uvRect);
}

RawImage::RawImage() = default;
RawImage::~RawImage() = default;

std::shared_ptr<Material> RawImage::GetMaterial() {
    // The copy counts as this image's own only while material still points at it; after another
    // assignment the next call copies the new material. The weak reference keeps no replaced copy
    // alive.
    if (auto own = ownCopy_.lock(); own && own == material) return own;
    auto copy = material ? std::make_shared<Material>(*material) : std::make_shared<Material>("Screen", "Screen");
    if (material) copy->name = material->name + " (Instance)";
    material = copy;
    ownCopy_ = copy;
    return copy;
}

void RawImage::OnDestroy() {
    // Gives up this image's share of the target at destroy time, without waiting for the
    // destructor.
    texture.reset();
    Graphic::OnDestroy();
}

void RawImage::Paint(UiPainter& p, float alpha) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Color c = PaintColor(color, alpha);
    if (c.a <= 0) return;
    if (material && !ScreenImageRenderer::IsScreenShader(material->shader())) {
        // Checked here rather than on load so a material swapped in by code is caught too.
        static bool warned = false;
        if (!warned) Log::Warning("RawImage {}: the material {} uses the {} shader, not a screen shader (Screen, SplitColor)",
                                  sceneObject()->name, material->name, material->shader());
        warned = true;
        return;
    }
    ScreenImageDraw draw;
    draw.renderTexture = texture;
    draw.material = material;
    draw.color = c;
    draw.uvRect = uvRect;
    p.MaterialImage(p.FrameOf(*rt), std::move(draw));
}

}  // namespace engine
