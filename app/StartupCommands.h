#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace kitrace {

/// The --command lines: each runs once through the debug console's registry, in the order
/// given, on the first frame of the game scene (start-up done, every service registered).
/// Each answer goes to the log; a refused command says why and the run goes on.
class StartupCommands : public engine::EngineSystem {
public:
    explicit StartupCommands(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    void PreUpdate() override;
    bool done() const { return done_; }
    /// Each line with the console's answer ("" when the command had nothing to say).
    const std::vector<std::pair<std::string, std::string>>& answers() const { return answers_; }

private:
    std::vector<std::string> lines_;
    std::vector<std::pair<std::string, std::string>> answers_;
    bool done_ = false;
};

}  // namespace kitrace
