#include "game/progression/AbTestCommandHandler.h"

#include "engine/core/Log.h"
#include "game/modules/CommandHandler/CommandBinder.h"
#include "game/progression/AbTestController.h"

namespace kitrace {

std::vector<engine::ConsoleCommand> AbTestCommandHandler::Commands() {
    using OstraModules::CommandHandler::CommandBinder;
    return {CommandBinder::Bind("PrintAbTests", {}, &AbTestCommandHandler::PrintAbTests)};
}

std::string AbTestCommandHandler::PrintAbTests() {
    AbTestController* c = AbTestController::Instance();
    const std::string line = std::string("AbTestDictionary: ") + (c ? c->ToJson() : std::string("{}"));
    engine::Log::Info("{}", line);
    return line;
}

}  // namespace kitrace
