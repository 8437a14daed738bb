/*
 * Gives each ad status the upper-case name used in log lines.
 */
#include "game/publisher/NimblyAdStatus.h"

namespace kitrace {

const char* StatusName(NimblyIntersitialStatus status) {
    switch (status) {
        case NimblyIntersitialStatus::SHOW: return "SHOW";
        case NimblyIntersitialStatus::FAIL: return "FAIL";
        case NimblyIntersitialStatus::CLOSE: return "CLOSE";
    }
    // The switch has no default, so compilers can warn when a new enumerator lacks a case; only a
    // value outside the enum gets here.
    return "UNKNOWN";
}

const char* StatusName(NimblyVideoStatus status) {
    switch (status) {
        case NimblyVideoStatus::NONET: return "NONET";
        case NimblyVideoStatus::NOREADY: return "NOREADY";
        case NimblyVideoStatus::SUCCESS: return "SUCCESS";
        case NimblyVideoStatus::FAIL: return "FAIL";
        case NimblyVideoStatus::CANCEL: return "CANCEL";
        case NimblyVideoStatus::SHOW: return "SHOW";
        case NimblyVideoStatus::CLOSE: return "CLOSE";
    }
    return "UNKNOWN";
}

}  // namespace kitrace
