#pragma once
#include "engine/core/MathUtil.h"
#include "engine/core/Reflect.h"

namespace kitrace {

/// A label for a scheme; only the data reads it.
enum class ColorSchemeColor { None = 0, Purple = 1, Yellow = 2, Blue = 3 };

/// The scenery's colours for one level: sky near and below the horizon, pillars and the ground below.
struct ColorScheme {
    ColorSchemeColor colorSchemeColor = ColorSchemeColor::None;
    engine::Color skyHorizonColor{0.8f, 0.9f, 1.0f, 1.0f};
    engine::Color skyBottomColor{0.6f, 0.7f, 0.85f, 1.0f};
    engine::Color pillarColor{0.5f, 0.4f, 0.8f, 1.0f};
};

}  // namespace kitrace

template <> const std::vector<std::pair<kitrace::ColorSchemeColor, const char*>>& engine::EnumNames<kitrace::ColorSchemeColor>::Get();
