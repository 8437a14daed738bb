#pragma once

namespace kitrace {

/// The app's URL scheme, which also names its notification channel.
struct StaticStringsURLScheme {
    static constexpr const char* MyURLSchemes = "NBCTORVIK";
};

}  // namespace kitrace
