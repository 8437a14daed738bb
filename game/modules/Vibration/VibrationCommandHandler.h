/*
 * Declares a command handler made of static functions only, so VibrationController::Create can
 * register it by type, without an object.
 */
#pragma once
#include <vector>

#include "engine/platform/Haptics.h"
#include "engine/ui/DebugConsole.h"

namespace OstraModules::GameFeedback {

/// The debug console's "PlayVibration <kind>".
class VibrationCommandHandler {
public:
    static const char* Name() { return "VibrationCommandHandler"; }
    static std::vector<engine::ConsoleCommand> Commands();
    static void PlayVibration(engine::HapticTypes hapticTypes);
};

}  // namespace OstraModules::GameFeedback
