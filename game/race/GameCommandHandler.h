#pragma once
#include <vector>

#include "engine/ui/DebugConsole.h"

namespace kitrace {

/// The game's own debug command class; registered at start-up, it has no commands yet.
class GameCommandHandler {
public:
    static const char* Name() { return "GameCommandHandler"; }
    static std::vector<engine::ConsoleCommand> Commands() { return {}; }
};

}  // namespace kitrace
