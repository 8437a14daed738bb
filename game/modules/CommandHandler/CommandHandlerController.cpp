/*
 * Keeps the registered command classes in a list and passes their commands on to
 * engine::DebugConsole. Create instantiates the template and calls Initialize, which publishes the
 * controller through Instance. Run finds a command by name and turns its failures into text.
 */
#include "game/modules/CommandHandler/CommandHandlerController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace OstraModules::CommandHandler {

namespace {
engine::Ref<CommandHandlerController> instance;
}

CommandHandlerController* CommandHandlerController::Create() {
    engine::SceneObject* o = engine::InstantiateByName("templates/CommandHandlerController");
    auto* controller = o ? o->GetComponent<CommandHandlerController>() : nullptr;
    // A null object and an object without the component both end here, before Instance is set.
    if (!controller) throw engine::AssetError("templates/CommandHandlerController.json", "/components",
                                              "a CommandHandlerController component");
    controller->Initialize();
    return controller;
}

CommandHandlerController* CommandHandlerController::Instance() { return instance.Get(); }

void CommandHandlerController::Initialize() {
    engine::DontDestroyOnLoad(sceneObject());
    instance = this;
}

void CommandHandlerController::Register(const std::string& className, std::vector<engine::ConsoleCommand> commands) {
    // Returning here keeps a repeated class out of both the list and the console.
    if (IsRegistered(className)) return;
    // The list takes a copy because the next line moves the commands away.
    handlers_.push_back(HandlerClass{className, commands});
    engine::DebugConsole::Register(className, std::move(commands));
}

bool CommandHandlerController::IsRegistered(const std::string& className) const {
    for (const HandlerClass& h : handlers_)
        if (h.name == className) return true;
    return false;
}

// When two classes share a command name, the one registered first wins. The pointer refers into
// handlers_, so the caller does not own it.
const engine::ConsoleCommand* CommandHandlerController::FindCommand(const std::string& commandName) const {
    for (const HandlerClass& h : handlers_)
        for (const engine::ConsoleCommand& c : h.commands)
            if (c.name == commandName) return &c;
    return nullptr;
}

std::string CommandHandlerController::Run(const std::string& commandName, const std::vector<std::string>& args) const {
    const engine::ConsoleCommand* c = FindCommand(commandName);
    // A command with an empty run function is reported as unknown instead of being called.
    if (!c || !c->run) return "Unknown command \"" + commandName + "\"";
    try {
        return c->run(args);
    } catch (const std::exception& e) {
        engine::Log::Error("Debug command {} failed: {}", commandName, e.what());
        return commandName + " failed: " + e.what();
    }
}

ENGINE_COMPONENT(CommandHandlerController, engine::Component) {
    b.Field("debugConsoleTemplate", &CommandHandlerController::debugConsoleTemplate);
}

}  // namespace OstraModules::CommandHandler
