#pragma once
#include <optional>
#include <string>

#include "engine/core/MathUtil.h"

namespace kitrace {

class Player;

/// Where the user's racer has to go next, as the screen shows it: the nearest fitting part, its
/// own vehicle while it carries one, or the next parking platform while it drives. For a person
/// or a test steering by touch on a device without the game's insides at hand (the browser's
/// tools), through the debug console's WhereToGo.
struct UserErrand {
    enum class Mode { None, OnFoot, Driving };
    Mode mode = Mode::None;
    engine::Vector2 racer{0.0f};                 ///< screen share from the top left, 0..1 each way
    std::optional<engine::Vector2> target;       ///< the same for the errand's goal; none: nothing to fetch

    /// The user's errand in the running race; Mode::None before the race or without a user.
    static UserErrand Find();
    /// "mode=foot racer=0.500,0.520 target=0.610,0.300", "mode=drive ...", or "mode=none".
    std::string Describe() const;
};

}  // namespace kitrace
