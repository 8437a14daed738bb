/*
 * Sets a rectangle's width, then its height, to the preferred size that LayoutUtility reports, on
 * the axes whose mode asks for it. The modes and both fields are registered for reflection under
 * their own names.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Reflect.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

ENGINE_ENUM(engine::ContentSizeFitter::FitMode, {{engine::ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
                                                 {engine::ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"}})

namespace engine {

ENGINE_COMPONENT(ContentSizeFitter, Component) {
    b.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
}

bool ContentSizeFitter::Fit(RectTransform& self) const {
    const Vector2 before = self.rect().size();
    bool changed = false;
    if (horizontalFit == FitMode::PreferredSize) {
        const float w = LayoutUtility::PreferredSize(self).x;
        // Exact comparison: an axis already at its preferred size is left alone, so fitting
        // settled content again returns false.
        if (w != before.x) self.SetSizeWithCurrentAnchors(true, w), changed = true;
    }
    if (verticalFit == FitMode::PreferredSize) {
        // After a width change, so wrapped text measures its height at the new width.
        const float h = LayoutUtility::PreferredSize(self).y;
        if (h != before.y) self.SetSizeWithCurrentAnchors(false, h), changed = true;
    }
    return changed;
}

}  // namespace engine
