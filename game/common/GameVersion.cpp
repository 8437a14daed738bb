/*
 * Hands out the KITRACE_VERSION macro as the application's version text.
 */
#include "game/common/GameVersion.h"

namespace kitrace {

const char* ApplicationVersion() { return KITRACE_VERSION; }

}  // namespace kitrace
