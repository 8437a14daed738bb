#pragma once
#include <string>

namespace kitrace {

/// How many rewarded-video events of one kind a placement has had.
struct RewardedVideoEvent {
    std::string placementId;  ///< ad placement name, e.g. "SHOP_REWARD"
    int counter = 0;
    friend bool operator==(const RewardedVideoEvent&, const RewardedVideoEvent&) = default;
};

}  // namespace kitrace
