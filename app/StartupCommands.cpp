/*
 * Checks each frame for the game scene, then feeds the stored lines to the debug console in one
 * pass and keeps every reply beside its line.
 */
#include "app/StartupCommands.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/DebugConsole.h"

namespace kitrace {

namespace {
constexpr int kGameSceneIndex = 1;  // the boot scene (0) hands over to it once start-up is done
}

void StartupCommands::PreUpdate() {
    if (done_ || engine::Engine::Current().scenes().activeSceneBuildIndex() != kGameSceneIndex) return;
    done_ = true;
    for (const std::string& line : lines_) {
        std::string answer = engine::DebugConsole::Execute(line);
        if (answer.empty()) engine::Log::Info("--command \"{}\": done", line);
        else engine::Log::Info("--command \"{}\": {}", line, answer);
        // The answer is moved away here, so it must be logged first.
        answers_.emplace_back(line, std::move(answer));
    }
}

}  // namespace kitrace
