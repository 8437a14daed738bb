/*
 * Plays haptic pulses when the device supports them and the stored choice allows it. The choice is
 * read from the preferences at each request, so a toggle takes effect with the next pulse. Create
 * sets Instance through Initialize before it registers the console command, which finds the
 * controller that way.
 */
#include "game/modules/Vibration/VibrationController.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/modules/CommandHandler/CommandHandlerController.h"
#include "game/modules/Vibration/VibrationCommandHandler.h"

namespace OstraModules::GameFeedback {

VibrationController* VibrationController::Create(CommandHandler::CommandHandlerController* commandHandlerController) {
    engine::SceneObject* o = engine::SceneObject::Create("VibrationController");
    auto* controller = o->AddComponent<VibrationController>();
    controller->Initialize();
    // The command is optional: with a null handler controller the pulses work all the same.
    if (commandHandlerController) commandHandlerController->RegisterCommandHandler<VibrationCommandHandler>();
    return controller;
}

void VibrationController::Initialize() {
    engine::DontDestroyOnLoad(sceneObject());
    Instance = this;
}

bool VibrationController::IsVibrationsEnabled() const { return engine::Prefs::GetInt(IS_VIBRATIONS_ENABLED, 1) == 1; }

void VibrationController::SetVibrationsEnabled(bool enabled) { engine::Prefs::SetInt(IS_VIBRATIONS_ENABLED, enabled ? 1 : 0); }

bool VibrationController::IsVibrationsSupported() const { return engine::Haptics::IsSupported(); }

void VibrationController::ToggleVibrations() { SetVibrationsEnabled(!IsVibrationsEnabled()); }

void VibrationController::PlayVibration(HapticTypes hapticTypes) {
    if (IsVibrationsSupported() && IsVibrationsEnabled()) engine::Haptics::Play(hapticTypes);
}

void VibrationController::PlayVibrationWithTimeConstraint(HapticTypes hapticTypes, float timeBetween) {
    const double now = engine::Time::timeAsDouble;
    // Compared in float seconds, like the authored gaps, so a request exactly timeBetween later passes.
    if (static_cast<float>(now - latestVibrationTime) < timeBetween) return;
    PlayVibration(hapticTypes);
    // One time is shared by all haptic kinds, and direct PlayVibration calls do not touch it. With
    // a gap of 0.1 s, a pulse at 5.00 is stored, a request at 5.05 is dropped without moving the
    // time, and one at 5.12 passes.
    latestVibrationTime = now;
}

}  // namespace OstraModules::GameFeedback

using OstraModules::GameFeedback::VibrationController;
ENGINE_COMPONENT(VibrationController, engine::Component) {}
