/*
 * Lays children out in equal cells, row by row. Measuring and arranging both take the column count
 * from Columns and round the row count up, so the size asked for matches the grid that is placed.
 * Without a fixed count, the columns follow from the rectangle's current width.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"

ENGINE_ENUM(engine::GridLayoutGroup::Constraint, {{engine::GridLayoutGroup::Constraint::Flexible, "Flexible"},
                                                  {engine::GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
                                                  {engine::GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"}})

namespace engine {

ENGINE_COMPONENT(GridLayoutGroup, LayoutGroup) {
    b.Field("cellSize", &GridLayoutGroup::cellSize).Field("spacing", &GridLayoutGroup::spacing);
    b.Field("constraint", &GridLayoutGroup::constraint).Field("constraintCount", &GridLayoutGroup::constraintCount).Range(0, 1000);
}

int GridLayoutGroup::Columns(const RectTransform& self, int n) const {
    // A count of 0 would divide by zero below, so it is raised to 1.
    const int count = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount: return count;
        // Rounds up so that no child is left over: 7 children in 3 rows need 4 columns.
        case Constraint::FixedRowCount: return std::max(1, (n + count - 1) / count);
        case Constraint::Flexible: break;
    }
    const float inner = self.rect().width - paddingLeft() - paddingRight();
    const float step = cellSize.x + spacing.x;
    // The last column has no gap after it, so one spacing is added before dividing: 320 wide with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small tolerance keeps an exact fit from
    // rounding down to one column fewer.
    return std::max(1, step > 0 ? static_cast<int>(std::floor((inner + spacing.x + 0.001f) / step)) : 1);
}

Vector2 GridLayoutGroup::PreferredSize(const RectTransform& self) const {
    const int n = static_cast<int>(LayoutChildren().size());
    // Columns beyond the number of children would be empty, so they add no width.
    const int cols = std::min(std::max(n, 1), Columns(self, n));
    const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    const int shownCols = n == 0 ? 0 : cols;
    return {paddingLeft() + paddingRight() + shownCols * cellSize.x + std::max(0, shownCols - 1) * spacing.x,
            paddingTop() + paddingBottom() + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

void GridLayoutGroup::Arrange(RectTransform& self) {
    const auto children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const int cols = Columns(self, n);
    const int usedCols = std::min(cols, n);
    const int rows = (n + cols - 1) / cols;
    const Vector2 block{usedCols * cellSize.x + (usedCols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
    const Vector2 inner = self.rect().size() - Vector2(paddingLeft() + paddingRight(), paddingTop() + paddingBottom());
    const Vector2 frac = AnchorFraction(childAlignment);
    // A block larger than the inner area gets offset 0 and runs over at the right and bottom,
    // whatever the alignment.
    const Vector2 offset = glm::max(Vector2(0, 0), inner - block) * frac;
    for (int i = 0; i < n; ++i) {
        const int col = i % cols, row = i / cols;
        Place(self, *children[i], paddingLeft() + offset.x + col * (cellSize.x + spacing.x),
              paddingTop() + offset.y + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

}  // namespace engine
