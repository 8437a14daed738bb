#pragma once

namespace kitrace {

/// What the kit reports about one interstitial request: SHOW may come first, then exactly one
/// of FAIL or CLOSE ends it.
enum class NimblyIntersitialStatus : int { SHOW = 0, FAIL = 1, CLOSE = 2 };

/// What the kit reports about one rewarded-video request: one of the first five ends it (only
/// SUCCESS rewards); SHOW and CLOSE may come around them.
enum class NimblyVideoStatus : int { NONET = 0, NOREADY = 1, SUCCESS = 2, FAIL = 3, CANCEL = 4, SHOW = 5, CLOSE = 6 };

const char* StatusName(NimblyIntersitialStatus status);
const char* StatusName(NimblyVideoStatus status);

/// FAIL or CLOSE: the request is over.
inline bool IsFinal(NimblyIntersitialStatus s) { return s == NimblyIntersitialStatus::FAIL || s == NimblyIntersitialStatus::CLOSE; }
/// One of NONET, NOREADY, SUCCESS, FAIL, CANCEL: the request's outcome.
inline bool IsFinal(NimblyVideoStatus s) { return s != NimblyVideoStatus::SHOW && s != NimblyVideoStatus::CLOSE; }

}  // namespace kitrace
