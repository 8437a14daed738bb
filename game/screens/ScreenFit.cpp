/*
 * Sizes and places a content column inside its parent. ScaleFor picks the scale, Fit turns it into
 * anchors, pivot and size, and LateUpdate repeats the fit until one has been made for the current
 * screen shape with a laid-out parent.
 */
#include "game/screens/ScreenFit.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace kitrace {

float ScreenFit::ScaleFor(engine::Vector2 size) const {
    if (designSize.x <= 0 || designSize.y <= 0 || size.x <= 0 || size.y <= 0) return 1.0f;
    // A parent of 1920 x 1080 is wider than the 1080 x 1920 design, so its scale is 1080 / 1920 =
    // 0.5625. The result never exceeds 1.
    if (size.x / size.y <= designSize.x / designSize.y) return 1.0f;
    return std::min(1.0f, size.y / designSize.y);
}

void ScreenFit::LateUpdate() {
    const engine::UiSystem* ui = engine::UiSystem::Current();
    if (ui && fittedFor_ && *fittedFor_ == ui->screenShape()) return;
    Fit();
}

void ScreenFit::Fit() {
    // Cleared first, so an early return or a parent not yet laid out makes LateUpdate try again
    // next frame.
    fittedFor_.reset();
    auto* rt = GetComponent<engine::RectTransform>();
    engine::Transform* parent = transform()->parent();
    auto* parentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt || !parentRect) return;
    const bool laidOut = parentRect->laidOut();
    if (const engine::UiSystem* ui = engine::UiSystem::Current(); ui && laidOut) fittedFor_ = ui->screenShape();
    const engine::Vector2 size = laidOut ? engine::Vector2(parentRect->rect().width, parentRect->rect().height)
                                                       : parentRect->SizeInParent();
    const bool wide = size.y > 0 && size.x / size.y > designSize.x / designSize.y;
    const float s = ScaleFor(size);
    if (wide) {
        // Only a landscape window has room for the scene beside the column; a portrait one
        // that is merely wider than the design (a tablet, the 4:5 recording frame) centres it.
        const float anchorX = size.x > size.y ? landscapeAnchorX : 0.5f;
        rt->SetAnchors({anchorX, 0.5f}, {anchorX, 0.5f});
        rt->pivot = {anchorX, 0.5f};
        // With both anchors on one point, sizeDelta is the size itself. Dividing by the scale
        // makes the scaled height equal the parent's: 1080 / 0.5625 = 1920.
        rt->sizeDelta = {designSize.x, size.y / s};
    } else {
        rt->SetAnchors({0, 0}, {1, 1});
        rt->pivot = {0.5f, 0.5f};
        // With stretched anchors sizeDelta is the difference from the parent, so zero fills it.
        rt->sizeDelta = {0, 0};
    }
    rt->anchoredPosition = {0, 0};
    if (transform()->localScale() != engine::Vector3(s, s, 1)) transform()->SetLocalScale(engine::Vector3(s, s, 1));
}

}  // namespace kitrace

using kitrace::ScreenFit;
ENGINE_COMPONENT(ScreenFit, engine::Component) {
    b.Field("designSize", &ScreenFit::designSize).Field("landscapeAnchorX", &ScreenFit::landscapeAnchorX);
}
