/*
 * Registers the colour labels' names and the fields of a scheme with the engine's reflection.
 */
#include "game/race/ColorScheme.h"

using kitrace::ColorScheme;
using kitrace::ColorSchemeColor;
// A new enumerator needs its own pair here, or it has no name in this table.
ENGINE_ENUM(ColorSchemeColor, {{ColorSchemeColor::None, "None"},
                               {ColorSchemeColor::Purple, "Purple"},
                               {ColorSchemeColor::Yellow, "Yellow"},
                               {ColorSchemeColor::Blue, "Blue"}})

ENGINE_RECORD(ColorScheme) {
    b.Field("colorSchemeColor", &ColorScheme::colorSchemeColor)
        .Field("skyHorizonColor", &ColorScheme::skyHorizonColor)
        .Field("skyBottomColor", &ColorScheme::skyBottomColor)
        .Field("pillarColor", &ColorScheme::pillarColor);
}
