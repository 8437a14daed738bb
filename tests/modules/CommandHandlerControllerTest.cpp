/*
 * Checks that commands bound from plain functions can be registered, found and run with text
 * arguments. A sample class offers functions with different parameter types; CommandBinder wraps
 * each, and the controller collects them by class. Run then looks a command up by name, converts
 * the arguments and returns either the function's result or a message saying what went wrong.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "game/modules/CommandHandler/CommandBinder.h"
#include "game/modules/CommandHandler/CommandHandlerController.h"
#include "game/race/GameCommandHandler.h"
#include "tests/fixtures/game/GameFixture.h"

using OstraModules::CommandHandler::CommandBinder;
using OstraModules::CommandHandler::CommandHandlerController;

namespace {

enum class Pulse { Light, Medium, Heavy };

}  // namespace

// Stands between two unnamed namespaces because the macro is used at global scope. These names are
// what Play accepts as text and what its error message lists.
ENGINE_ENUM(Pulse, {{Pulse::Light, "Light"}, {Pulse::Medium, "Medium"}, {Pulse::Heavy, "Heavy"}})

namespace {

// Void commands give Run an empty answer, so they leave their trace here instead.
std::string lastCall;

/// A command class with one command of each parameter kind.
struct SampleCommandHandler {
    static const char* Name() { return "SampleCommandHandler"; }
    // Registration takes the class as a template argument and uses its static Name and Commands,
    // so no instance is needed.
    static std::vector<engine::ConsoleCommand> Commands() {
        // The names given here appear in error messages; the expected types come from the
        // function's own parameters.
        return {CommandBinder::Bind("Add", {"a", "b"}, &Add), CommandBinder::Bind("Scale", {"factor", "twice"}, &Scale),
                CommandBinder::Bind("Say", {"text"}, &Say), CommandBinder::Bind("Play", {"kind"}, &Play),
                CommandBinder::Bind("Fail", {}, &Fail)};
    }
    static std::string Add(int a, int b) { return std::to_string(a + b); }
    // std::to_string prints a float with six decimals, so 1.5 with twice set gives 6.000000.
    static std::string Scale(float f, bool twice) { return std::to_string(twice ? f * 4 : f * 2); }
    static void Say(std::string text) { lastCall = "said " + text; }
    static void Play(Pulse p) { lastCall = "pulse " + std::to_string(static_cast<int>(p)); }
    static void Fail() { throw std::runtime_error("no haptics here"); }
};

class Commands : public kitrace::test::GameFixture {};

TEST_F(Commands, CreateCopiesTheResourceTemplateAndSurvivesSceneLoads) {
    CommandHandlerController* c = CommandHandlerController::Create();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(CommandHandlerController::Instance(), c);
    EXPECT_EQ(c->sceneObject()->name, "CommandHandlerController");
    EXPECT_TRUE(c->sceneObject()->dontDestroyOnLoad());
}

TEST_F(Commands, RegisteredClassesAreListedOnceInOrder) {
    CommandHandlerController* c = CommandHandlerController::Create();
    c->RegisterCommandHandler<SampleCommandHandler>();
    c->RegisterCommandHandler<kitrace::GameCommandHandler>();
    // Registering a class again adds nothing and leaves the order as it was.
    c->RegisterCommandHandler<SampleCommandHandler>();
    ASSERT_EQ(c->Handlers().size(), 2u);
    EXPECT_EQ(c->Handlers()[0].name, "SampleCommandHandler");
    EXPECT_EQ(c->Handlers()[0].commands.size(), 5u);
    EXPECT_EQ(c->Handlers()[1].name, "GameCommandHandler");
    EXPECT_EQ(c->Handlers()[1].commands.size(), kitrace::GameCommandHandler::Commands().size());
    EXPECT_NE(c->FindCommand("RestartLevel"), nullptr);
    EXPECT_EQ(c->FindCommand("Add")->parameterNames, (std::vector<std::string>{"a", "b"}));
}

struct RunCase {
    const char* command;
    std::vector<std::string> args;
    std::string answer;
    // The default lets cases that must leave no trace omit this field.
    std::string sideEffect = "";
};

TEST_F(Commands, RunConvertsTextArgumentsOrSaysWhatIsWrong) {
    CommandHandlerController* c = CommandHandlerController::Create();
    c->RegisterCommandHandler<SampleCommandHandler>();
    // An enum argument may be a name or a number, so "1" selects Medium. A bool accepts "0" but
    // not "yes", and a whole number must use up its entire text, so "3.5" is refused. An exception
    // thrown by a command becomes part of the answer instead of leaving Run.
    const RunCase cases[] = {
        {"Add", {"2", "-5"}, "-3"},
        {"Scale", {"1.5", "true"}, "6.000000"},
        {"Scale", {"1.5", "0"}, "3.000000"},
        {"Say", {"hello world"}, "", "said hello world"},
        {"Play", {"Heavy"}, "", "pulse 2"},
        {"Play", {"1"}, "", "pulse 1"},
        {"Add", {"2"}, "Add takes 2 arguments (a, b), got 1"},
        {"Add", {"2", "x"}, "Add: \"x\" is not a valid b (expected a whole number)"},
        {"Add", {"2", "3.5"}, "Add: \"3.5\" is not a valid b (expected a whole number)"},
        {"Scale", {"fast", "true"}, "Scale: \"fast\" is not a valid factor (expected a number)"},
        {"Scale", {"1", "yes"}, "Scale: \"yes\" is not a valid twice (expected true or false)"},
        {"Play", {"Strong"}, "Play: \"Strong\" is not a valid kind (expected one of Light Medium Heavy)"},
        {"Fail", {}, "Fail failed: no haptics here"},
        {"Nope", {}, "Unknown command \"Nope\""},
    };
    for (const RunCase& rc : cases) {
        // Cleared for each case, so an empty side effect afterwards shows that a rejected call
        // never reached its function.
        lastCall.clear();
        EXPECT_EQ(c->Run(rc.command, rc.args), rc.answer) << rc.command;
        EXPECT_EQ(lastCall, rc.sideEffect) << rc.command;
    }
}

}  // namespace
