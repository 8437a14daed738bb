#pragma once
#include "engine/core/MathUtil.h"

namespace engine {

/// Where text sits in its box, or where a layout group puts its children.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// (0..1, 0..1) fractions, x from the left, y from the top.
inline Vector2 AnchorFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
