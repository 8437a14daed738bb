/*
 * Places children one after another along a main axis and aligns each one separately on the cross
 * axis. The same code serves rows and columns by indexing vectors with axis_ and 1 - axis_.
 * PreferredSize sums the main axis and takes the largest child on the other; Arrange starts from
 * the same child sizes, then shares out the spare room.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup) {
    b.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    b.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    b.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    b.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    b.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

// A controlled axis takes the child's preferred size; otherwise the child keeps the size it
// already has.
float HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    return control ? LayoutUtility::PreferredSize(child)[axis] : child.SizeInParent()[axis];
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize(const RectTransform&) const {
    const auto children = LayoutChildren();
    const int main = axis_, cross = 1 - axis_;
    float along = 0, across = 0;
    for (RectTransform* c : children) {
        along += ChildSize(*c, main);
        across = std::max(across, ChildSize(*c, cross));
    }
    if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
    Vector2 size;
    size[main] = along;
    size[cross] = across;
    return size + Vector2(paddingLeft() + paddingRight(), paddingTop() + paddingBottom());
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self) {
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const int main = axis_, cross = 1 - axis_;
    const Vector2 inner = self.rect().size() - Vector2(paddingLeft() + paddingRight(), paddingTop() + paddingBottom());
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    std::vector<float> along(children.size()), flex(children.size());
    float total = spacing * static_cast<float>(children.size() - 1), flexSum = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        along[i] = ChildSize(*children[i], main);
        // Force expand gives each child a weight of at least 1, so children with no flexible size
        // of their own still take a share.
        flex[i] = std::max(LayoutUtility::FlexibleSize(*children[i])[main], expand[main] ? 1.0f : 0.0f);
        total += along[i];
        flexSum += flex[i];
    }
    float surplus = inner[main] - total;
    std::vector<float> slotExtra(children.size(), 0.0f);
    // With 300 of room, children of 100 and 50 and a gap of 10, the surplus is 140. Equal weights
    // give 70 each, so controlled children become 170 and 120 and fill the row exactly.
    if (surplus > 0 && flexSum > 0) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            const float share = surplus * flex[i] / flexSum;
            // A child whose size is not controlled cannot grow, so its share becomes empty room in
            // its slot.
            if (control[main]) along[i] += share;
            else slotExtra[i] = share;
        }
        // The shares have used up the surplus, so alignment must not shift the whole run as well.
        surplus = 0;
    }
    // Screen y runs up but the group fills from the top: alignment fractions are from the top-left.
    const Vector2 frac = AnchorFraction(childAlignment);
    // When children overflow, the run starts at the padding edge instead of before it.
    float pos = std::max(0.0f, surplus) * frac[main];
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& c = *children[i];
        float across;
        if (control[cross]) across = expand[cross] ? inner[cross] : LayoutUtility::PreferredSize(c)[cross];
        else across = c.SizeInParent()[cross];
        const float crossPos = (inner[cross] - across) * frac[cross];
        // The child is aligned inside its own slot: an extra of 40 with a centred fraction of 0.5
        // moves it by 20.
        const float mainPos = pos + slotExtra[i] * frac[main];
        Vector2 at, size;
        at[main] = mainPos;
        at[cross] = crossPos;
        size[main] = along[i];
        size[cross] = across;
        Place(self, c, paddingLeft() + at.x, paddingTop() + at.y, size.x, size.y);
        pos += along[i] + slotExtra[i] + spacing;
    }
}

}  // namespace engine
