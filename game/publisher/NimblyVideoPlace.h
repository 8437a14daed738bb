#pragma once
#include <string>

namespace kitrace {

/// Where a rewarded video is offered; the game passes the placement name for all three.
struct NimblyVideoPlace {
    std::string ClickPlace;
    std::string ShowPlace;
    std::string RewardPlace;

    NimblyVideoPlace(std::string click, std::string show, std::string reward)
        : ClickPlace(std::move(click)), ShowPlace(std::move(show)), RewardPlace(std::move(reward)) {}
};

}  // namespace kitrace
