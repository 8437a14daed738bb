#pragma once
#include <string>

namespace kitrace {

/// Rewarded videos watched towards one shop item.
struct VideoView {
    std::string videoId;  ///< "character_<name>" or "color_<id>"
    int watchCount = 0;   ///< a new entry starts at 1
    friend bool operator==(const VideoView&, const VideoView&) = default;
};

}  // namespace kitrace
