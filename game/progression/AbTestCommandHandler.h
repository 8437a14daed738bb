#pragma once
#include <string>
#include <vector>

#include "engine/ui/DebugConsole.h"

namespace kitrace {

/// Debug commands of the A/B test store.
class AbTestCommandHandler {
public:
    static const char* Name() { return "AbTestCommandHandler"; }
    static std::vector<engine::ConsoleCommand> Commands();

    /// Logs "AbTestDictionary: " and the stored values as JSON; answers the same line.
    static std::string PrintAbTests();
};

}  // namespace kitrace
