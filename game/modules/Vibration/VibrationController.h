#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/Haptics.h"

namespace OstraModules::CommandHandler {
class CommandHandlerController;
}

namespace OstraModules::GameFeedback {

using HapticTypes = engine::HapticTypes;

/// Short haptic pulses for physical events, honouring the user's on/off choice and the
/// device's vibrator. Lives for the whole process.
class VibrationController : public engine::Component {
public:
    static inline engine::Ref<VibrationController> Instance;
    static constexpr const char* IS_VIBRATIONS_ENABLED = "IS_VIBRATIONS_ENABLED";

    double latestVibrationTime = 0.0;  ///< game seconds of the last rate-limited pulse

    /// Makes the "VibrationController" object and registers the "PlayVibration" command.
    static VibrationController* Create(CommandHandler::CommandHandlerController* commandHandlerController);

    bool WantsFrameHooks() const override { return false; }
    void Initialize();

    bool IsVibrationsEnabled() const;
    void SetVibrationsEnabled(bool enabled);
    bool IsVibrationsSupported() const;
    void ToggleVibrations();
    void PlayVibration(HapticTypes hapticTypes);
    /// At most one pulse per timeBetween seconds of game time; a suppressed (switched off)
    /// pulse still counts as the last one.
    void PlayVibrationWithTimeConstraint(HapticTypes hapticTypes, float timeBetween);
};

}  // namespace OstraModules::GameFeedback
