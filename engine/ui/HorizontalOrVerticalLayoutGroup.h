#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

/// Children in a row or a column, `spacing` apart. With childControl on an axis the group
/// sets the children's sizes (their preferred size, plus a share of the spare room when
/// childForceExpand is on); otherwise it only moves them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void Arrange(RectTransform& self) override;
    Vector2 PreferredSize(const RectTransform& self) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}

private:
    float ChildSize(const RectTransform& child, int axis) const;
    int axis_;  ///< 0 row, 1 column
};

}  // namespace engine
