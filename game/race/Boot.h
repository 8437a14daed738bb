#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/modes/TournamentLevelDatabase.h"
#include "game/modules/CommandHandler/CommandHandlerController.h"
#include "game/modules/Sound/SoundDatabase.h"

namespace kitrace {

/// The boot scene's start-up: the publisher kit's start-up manager calls SetupCommandHandler,
/// decides the A/B values, then calls Initialize once, which creates the long-lived services
/// and loads the game scene. The boot scene never loads again, so each service is made once.
class Boot : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }

    engine::Ref<OstraModules::CommandHandler::CommandHandlerController> commandHandlerController;
    std::shared_ptr<TournamentLevelDatabase> tournamentLevelDatabase;  ///< handed to the tournament
    std::shared_ptr<OstraModules::GameFeedback::SoundDatabase> soundDatabase;  ///< handed to the sound service

    /// Creates the debug command registry, keeps it and returns it.
    OstraModules::CommandHandler::CommandHandlerController* SetupCommandHandler();
    /// Logic at 60 frames per second, the services, then the game scene (build index 1).
    void Initialize();
    /// Creates the services in their fixed order (later services read the earlier ones).
    void SetupIntegrations();
    /// Loads the game scene (build index 1).
    void StartGame();

    bool initialized() const { return initialized_; }

private:
    void StartTelemetryTuner();
    bool initialized_ = false;
};

}  // namespace kitrace
