/*
 * Checks the debug console from the typed line to the returned text. SplitArguments cuts a line
 * into words, Execute takes the first as the command name and hands the rest to its handler, and
 * the answer or the error comes back as a string. Commands are registered by group through static
 * calls, so a test adds its group for its own scope only. Log lines are tested on a console
 * instance instead.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/ui/DebugConsole.h"

using namespace engine;

namespace {
// Ties the group to a scope, so it is unregistered even when a test returns early.
struct ConsoleGroup {
    explicit ConsoleGroup(std::vector<ConsoleCommand> cmds) { DebugConsole::Register("TestCommands", std::move(cmds)); }
    ~ConsoleGroup() { DebugConsole::Unregister("TestCommands"); }
};
}  // namespace

TEST(UiDebugConsole, SplitsCommandLinesWithQuotes) {
    struct Case { const char* line; std::vector<std::string> parts; };
    const Case cases[] = {
        {"PlayVibration LightImpact", {"PlayVibration", "LightImpact"}},
        {"  spaced   out  ", {"spaced", "out"}},
        {"Say \"two words\" x", {"Say", "two words", "x"}},
        {"Say \"\"", {"Say", ""}},
        {"Say \"a \\\"quote\\\"\"", {"Say", "a \"quote\""}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(DebugConsole::SplitArguments(c.line), c.parts) << c.line;
}

TEST(UiDebugConsole, RunsCommandsByNameWithTheirArguments) {
    std::vector<std::string> got;
    // Declared after `got`, so the group is unregistered before the vector its handler refers to
    // goes away.
    ConsoleGroup g({{"SetResolutionType", {"resolutionType"}, [&](const std::vector<std::string>& a) {
                         got = a;
                         return "mode " + a[0];
                     }},
                    {"Explode", {}, [](const std::vector<std::string>&) -> std::string { throw std::runtime_error("boom"); }}});
    EXPECT_EQ(DebugConsole::Execute("SetResolutionType fourFive"), "mode fourFive");
    EXPECT_EQ(got, (std::vector<std::string>{"fourFive"}));
    // A command is also found by its group name, a dot and its own name.
    EXPECT_EQ(DebugConsole::Execute("TestCommands.SetResolutionType \"standard\""), "mode standard");
    // The count is checked against the parameter names before the handler runs, so `a[0]` exists
    // there.
    EXPECT_EQ(DebugConsole::Execute("SetResolutionType"),
              "Command SetResolutionType takes 1 argument(s) (resolutionType), got 0");
    EXPECT_EQ(DebugConsole::Execute("NoSuchThing 1"), "Unknown command \"NoSuchThing\"");
    EXPECT_EQ(DebugConsole::Execute("Other.SetResolutionType x"), "Unknown command \"Other.SetResolutionType\"");
    EXPECT_EQ(DebugConsole::Execute("Explode"), "Command Explode failed: boom");
    const auto groups = DebugConsole::GroupNames();
    EXPECT_NE(std::find(groups.begin(), groups.end(), "TestCommands"), groups.end());
}

TEST(UiDebugConsole, ShowsLogLinesAndKeepsOnlyTheNewest) {
    DebugConsole console;
    Log::Warning("console sees {}", 42);
    auto lines = console.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "console sees 42");
    EXPECT_EQ(lines.back().level, LogLevel::Warning);
    // Ten lines over the limit: numbering starts at 0, so the newest is kMaxLines + 9 and the size
    // stays at the limit.
    for (std::size_t i = 0; i < DebugConsole::kMaxLines + 10; ++i) console.AddLine(LogLevel::Info, std::to_string(i));
    lines = console.Lines();
    EXPECT_EQ(lines.size(), DebugConsole::kMaxLines);
    EXPECT_EQ(lines.back().text, std::to_string(DebugConsole::kMaxLines + 9));
}
