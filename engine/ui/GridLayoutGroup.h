#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

/// Children in a grid of equal cells, filled row by row from the top-left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Arrange(RectTransform& self) override;
    Vector2 PreferredSize(const RectTransform& self) const override;
    /// Columns for a number of children at the current width.
    int Columns(const RectTransform& self, int childCount) const;
};

}  // namespace engine
