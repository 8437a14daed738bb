#pragma once
#include "game/screens/StartView.h"

namespace kitrace {

/// The start screen of the very first level: the same screen without the tournament entry.
class StartViewSimple : public StartView {};

}  // namespace kitrace
