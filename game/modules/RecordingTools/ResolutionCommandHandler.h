#pragma once
#include <string>
#include <vector>

#include "engine/ui/DebugConsole.h"

namespace OstraModules::RecordingTools {

/// The debug console's "SetResolutionType <standard|fourFive|0|1>" (changes the recording frame
/// and reloads the game scene) and "ReloadScene".
class ResolutionCommandHandler {
public:
    static const char* Name() { return "ResolutionCommandHandler"; }
    static std::vector<engine::ConsoleCommand> Commands();
    static std::string SetResolutionType(std::string resolutionType);
    /// Loads the game scene again; the boot scene is refused (it would run the start-up twice).
    static std::string ReloadScene();
};

}  // namespace OstraModules::RecordingTools
