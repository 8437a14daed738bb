#pragma once
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

/// One command of the debug console: called by name with its arguments as typed; what it
/// returns is printed in the console (and may be empty).
struct ConsoleCommand {
    std::string name;
    std::vector<std::string> parameterNames;
    std::function<std::string(const std::vector<std::string>& args)> run;
};

/// The in-game debug console: an ImGui window (backquote key or a three-finger tap) listing
/// the registered command groups with a button and argument fields per command, a command
/// line, the log, and the renderer's counters when a stats provider is set.
class DebugConsole {
public:
    DebugConsole();
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    /// Adds (or replaces) a group of commands, such as one command class of the game.
    static void Register(std::string group, std::vector<ConsoleCommand> commands);
    static void Unregister(const std::string& group);
    static std::vector<std::string> GroupNames();
    static std::vector<ConsoleCommand> Commands(const std::string& group);
    /// Runs a command line: "Name arg1 \"arg two\"" or "Group.Name ...". Unknown commands,
    /// a wrong number of arguments and exceptions come back as an error text.
    static std::string Execute(const std::string& line);
    /// Splits a command line at spaces, keeping "quoted parts" (with \" inside) together.
    static std::vector<std::string> SplitArguments(const std::string& line);
    /// Replaces the renderer's counters (draw calls, triangles) at the top of the console.
    static void SetStatsProvider(std::function<std::string()> provider);

    bool isOpen() const { return open_; }
    void SetOpen(bool open) { open_ = open; }
    void Toggle() { open_ = !open_; }

    struct Line {
        LogLevel level;
        std::string text;
    };
    /// The lines the console shows (log lines and command results), oldest first.
    std::vector<Line> Lines() const;
    void AddLine(LogLevel level, std::string text);
    static constexpr std::size_t kMaxLines = 400;

    /// Draws the window; call inside an ImGui frame.
    void Draw();

private:
    void DrawCommands();
    void DrawLog();
    void RunAndShow(const std::string& line);

    bool open_ = false;
    int listener_ = 0;
    mutable std::mutex linesMutex_;  ///< log lines may come from worker threads
    std::deque<Line> lines_;
    std::array<char, 256> commandLine_{};
    std::map<std::string, std::vector<std::array<char, 128>>> argBuffers_;  ///< "Group.Name" → fields
    bool scrollToBottom_ = false;
};

}  // namespace engine
