#pragma once
// The debug console's command shape comes from the console; until that header is in the tree,
// the same shape is declared here so command classes can be written against it.
#if __has_include("engine/ui/DebugConsole.h")
#include "engine/ui/DebugConsole.h"
#define OSTRA_HAS_DEBUG_CONSOLE 1
#else
#include <functional>
#include <string>
#include <vector>

namespace engine {
struct ConsoleCommand {
    std::string name;
    std::vector<std::string> parameterNames;
    std::function<std::string(const std::vector<std::string>& args)> run;
};
}  // namespace engine
#define OSTRA_HAS_DEBUG_CONSOLE 0
#endif
