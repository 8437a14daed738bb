#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

/// Places the active children of its object (those without ignoreLayout). Children are
/// anchored to the top-left corner and positioned by the group during each layout pass.
class LayoutGroup : public Component {
public:
    bool WantsFrameHooks() const override { return false; }

    Vector4 padding{0, 0, 0, 0};  ///< left, right, top, bottom, canvas units
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Sets the children's positions (and sizes where the group controls them).
    virtual void Arrange(RectTransform& self) = 0;
    /// Size the group wants for its current children, padding included.
    virtual Vector2 PreferredSize(const RectTransform& self) const = 0;

    /// The children the group lays out, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    /// Puts a child's top-left corner at (x, y) from the group's top-left (y grows down).
    static void Place(RectTransform& self, RectTransform& child, float x, float y, float w, float h);

    float paddingLeft() const { return padding.x; }
    float paddingRight() const { return padding.y; }
    float paddingTop() const { return padding.z; }
    float paddingBottom() const { return padding.w; }
};

/// Preferred size of any element: a LayoutElement's override, else its layout group's,
/// else its graphic's (text), else its current size.
struct LayoutUtility {
    static Vector2 PreferredSize(const RectTransform& rt);
    static Vector2 FlexibleSize(const RectTransform& rt);
};

}  // namespace engine
