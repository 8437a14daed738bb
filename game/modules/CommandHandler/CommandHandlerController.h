#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/DebugConsole.h"

namespace OstraModules::CommandHandler {

/// The debug command registry: command classes register here and their commands go to the debug
/// console. A command class T provides
///     static const char* Name();
///     static std::vector<engine::ConsoleCommand> Commands();   (CommandBinder::Bind makes them)
/// Created once from the resource template "CommandHandlerController" and kept across scenes.
class CommandHandlerController : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }

    /// One registered class and its commands, in registration order.
    struct HandlerClass {
        std::string name;
        std::vector<engine::ConsoleCommand> commands;
    };

    engine::TemplateRef debugConsoleTemplate;  ///< the console window's template; set on the resource template

    /// Copies the resource template "CommandHandlerController" and initialises its controller.
    static CommandHandlerController* Create();
    static CommandHandlerController* Instance();

    /// Survives scene loads; becomes Instance.
    void Initialize();

    template <class T>
    void RegisterCommandHandler() {
        Register(T::Name(), T::Commands());
    }
    /// Registers a class's commands under its name; a class registered again is ignored.
    void Register(const std::string& className, std::vector<engine::ConsoleCommand> commands);

    const std::vector<HandlerClass>& Handlers() const { return handlers_; }
    bool IsRegistered(const std::string& className) const;
    const engine::ConsoleCommand* FindCommand(const std::string& commandName) const;
    /// Runs a command by name with text arguments; answers its output or what went wrong.
    std::string Run(const std::string& commandName, const std::vector<std::string>& args) const;

private:
    std::vector<HandlerClass> handlers_;
};

}  // namespace OstraModules::CommandHandler
