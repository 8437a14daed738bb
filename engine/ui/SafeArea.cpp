/*
 * Fits an element to the safe rectangle by turning its corners into anchor fractions of the
 * screen, with no margins.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(SafeArea, Component) {}

void SafeArea::Apply(RectTransform& self, const UiRect& safe, Vector2 screen) const {
    // The divisions below need positive sides; otherwise the element keeps its placement.
    if (screen.x <= 0 || screen.y <= 0) return;
    self.anchorMin = safe.min() / screen;
    self.anchorMax = safe.max() / screen;
    self.sizeDelta = {0, 0};
    self.anchoredPosition = {0, 0};
}

}  // namespace engine
