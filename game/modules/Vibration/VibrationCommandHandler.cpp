/*
 * Offers one console command that takes a haptic kind and plays it through the live
 * VibrationController.
 */
#include "game/modules/Vibration/VibrationCommandHandler.h"

#include "game/modules/CommandHandler/CommandBinder.h"
#include "game/modules/Vibration/VibrationController.h"

namespace OstraModules::GameFeedback {

std::vector<engine::ConsoleCommand> VibrationCommandHandler::Commands() {
    return {CommandHandler::CommandBinder::Bind("PlayVibration", {"hapticTypes"}, &VibrationCommandHandler::PlayVibration)};
}

void VibrationCommandHandler::PlayVibration(engine::HapticTypes hapticTypes) {
    // Passing through the controller keeps the user's switch and the device check in force; with
    // no controller the command does nothing.
    if (VibrationController* controller = VibrationController::Instance.Get()) controller->PlayVibration(hapticTypes);
}

}  // namespace OstraModules::GameFeedback
