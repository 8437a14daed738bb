#pragma once
#include <string>

namespace kitrace {

/// A remote parameter of the publisher kit: its key and the value the kit answers until the
/// remote values have arrived.
struct NimblyOnlineParam {
    std::string Key;
    std::string DefaultValue;
};

// The remote parameters the game reads.
inline const NimblyOnlineParam kAllowInPlayAds{"AllowInPlayAds", "off"};
inline const NimblyOnlineParam kUseSimpleUi{"UseSimpleUi", "off"};
inline const NimblyOnlineParam kHasDelayedAds{"HasDelayedAds", "defaultValue"};

}  // namespace kitrace
