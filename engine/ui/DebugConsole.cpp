/*
 * Runs text commands from a process-wide registry and shows them, with the log, in an ImGui
 * window. A button press is turned into a command line, so buttons and typed input take the same
 * path: RunAndShow echoes the line, Execute splits it, finds the command and calls it, and AddLine
 * stores the result. The registry has one mutex and each console's stored lines another; both are
 * released before a command runs or a line is drawn.
 */
#include "engine/ui/DebugConsole.h"

#include <algorithm>
#include <cstring>

#include <imgui.h>

#include "engine/render/RenderStats.h"

namespace engine {

namespace {

// The mutex guards both the groups and the stats function. Readers copy what they need and let go
// of the lock before calling into it.
struct Registry {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::vector<ConsoleCommand>>> groups;  ///< registration order
    std::function<std::string()> stats;
};

Registry& TheRegistry() {
    static Registry r;  // process-wide, as the game's command classes are
    return r;
}

std::string Join(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : ", ") + s;
    return out;
}

}  // namespace

DebugConsole::DebugConsole() {
    // The listener captures this, so the destructor has to remove it before the lines and their
    // mutex go away.
    listener_ = Log::AddListener([this](LogLevel level, const std::string& line) { AddLine(level, line); });
}

DebugConsole::~DebugConsole() { Log::RemoveListener(listener_); }

void DebugConsole::Register(std::string group, std::vector<ConsoleCommand> commands) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // A group registered again keeps its old position, so the window's order does not jump.
    for (auto& [name, list] : r.groups)
        if (name == group) {
            list = std::move(commands);
            return;
        }
    r.groups.emplace_back(std::move(group), std::move(commands));
}

void DebugConsole::Unregister(const std::string& group) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.groups, [&](const auto& g) { return g.first == group; });
}

std::vector<std::string> DebugConsole::GroupNames() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    for (auto& g : r.groups) out.push_back(g.first);
    return out;
}

std::vector<ConsoleCommand> DebugConsole::Commands(const std::string& group) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    for (auto& g : r.groups)
        if (g.first == group) return g.second;
    return {};
}

void DebugConsole::SetStatsProvider(std::function<std::string()> provider) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.stats = std::move(provider);
}

std::vector<std::string> DebugConsole::SplitArguments(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    // The second flag records that the current argument had quotes, which is how "" yields an
    // empty argument instead of nothing. Quotes may also sit inside a word: a"b c"d gives the
    // single argument ab cd.
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A backslash escapes a quote inside quotes only; elsewhere it is an ordinary character.
        if (quoted && c == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
            cur += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any || !cur.empty()) out.push_back(std::move(cur));
            // The string was possibly just moved from, so clearing it gives it a known state
            // again.
            cur.clear();
            any = false;
        } else {
            cur += c;
        }
    }
    if (any || !cur.empty()) out.push_back(std::move(cur));
    return out;
}

std::string DebugConsole::Execute(const std::string& line) {
    std::vector<std::string> parts = SplitArguments(line);
    if (parts.empty()) return {};
    std::string name = parts.front(), group;
    parts.erase(parts.begin());
    // Splits at the first dot: "A.b.c" looks for command "b.c" in group "A". Without a dot the
    // group stays empty and all groups are searched.
    if (auto dot = name.find('.'); dot != std::string::npos) group = name.substr(0, dot), name = name.substr(dot + 1);
    ConsoleCommand found;
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        for (auto& [g, cmds] : r.groups) {
            if (!group.empty() && g != group) continue;
            // The first match in registration order wins, so a bare name shared by two groups runs
            // the one registered earlier. It is copied because the registry may change once the
            // lock is released.
            for (auto& c : cmds)
                if (c.name == name && found.name.empty()) found = c;
        }
    }
    if (found.name.empty()) return "Unknown command \"" + (group.empty() ? name : group + "." + name) + "\"";
    // The count must match exactly, so a command can index its arguments by its parameter list
    // without checking.
    if (parts.size() != found.parameterNames.size())
        return "Command " + found.name + " takes " + std::to_string(found.parameterNames.size()) + " argument(s)" +
               (found.parameterNames.empty() ? std::string() : " (" + Join(found.parameterNames) + ")") + ", got " +
               std::to_string(parts.size());
    if (!found.run) return "Command " + found.name + " has nothing to run";
    try {
        return found.run(parts);  // outside the lock: a command may register others
    } catch (const std::exception& e) {
        return "Command " + found.name + " failed: " + e.what();
    }
}

std::vector<DebugConsole::Line> DebugConsole::Lines() const {
    std::lock_guard lock(linesMutex_);
    return {lines_.begin(), lines_.end()};
}

void DebugConsole::AddLine(LogLevel level, std::string text) {
    std::lock_guard lock(linesMutex_);
    lines_.push_back({level, std::move(text)});
    while (lines_.size() > kMaxLines) lines_.pop_front();
    scrollToBottom_ = true;
}

void DebugConsole::RunAndShow(const std::string& line) {
    // Echoed before running, so lines the command itself logs appear below it.
    AddLine(LogLevel::Info, "> " + line);
    const std::string result = Execute(line);
    if (!result.empty()) AddLine(LogLevel::Info, result);
}

void DebugConsole::Draw() {
    if (!open_) return;
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos({io.DisplaySize.x * 0.04f, io.DisplaySize.y * 0.04f}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({io.DisplaySize.x * 0.92f, io.DisplaySize.y * 0.6f}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.92f);
    // ImGui needs End even when Begin returns false for a collapsed window. The close button
    // clears open_ through the pointer.
    if (!ImGui::Begin("Debug console", &open_)) {
        ImGui::End();
        return;
    }
    std::function<std::string()> stats;
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        // Copied so the provider runs outside the lock and may itself use the registry.
        stats = r.stats;
    }
    if (stats) {
        ImGui::TextColored({0.6f, 0.9f, 1.0f, 1.0f}, "%s", stats().c_str());
    } else {
        const RenderStats& r = RenderStats::Last();
        ImGui::TextColored({0.6f, 0.9f, 1.0f, 1.0f}, "draw calls %d   triangles %d   particles %d   frame cpu %.2f ms",
                           r.drawCalls, r.triangles, r.particles, r.cpuMilliseconds);
    }
    // The command list scrolls on its own, so more command groups never push the log and the
    // command line out of the window.
    ImGui::BeginChild("commands", {0, ImGui::GetContentRegionAvail().y * 0.55f}, false);
    DrawCommands();
    ImGui::EndChild();
    DrawLog();
    ImGui::SetNextItemWidth(-1);
    if (ImGui::InputTextWithHint("##command", "Command and arguments, Enter to run", commandLine_.data(),
                                 commandLine_.size(), ImGuiInputTextFlags_EnterReturnsTrue)) {
        // Copied first, because the buffer is wiped before the command runs.
        const std::string line = commandLine_.data();
        commandLine_.fill(0);
        if (!line.empty()) RunAndShow(line);
        // Enter takes the focus off the field; -1 gives it back to the previous widget, so the
        // next command can be typed at once.
        ImGui::SetKeyboardFocusHere(-1);
    }
    ImGui::End();
}

void DebugConsole::DrawCommands() {
    // Names and commands are fetched as copies, so a button's command may register or remove
    // groups while this loop runs. A group removed in between shows as having no commands.
    for (const std::string& group : GroupNames()) {
        if (!ImGui::CollapsingHeader(group.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
        const auto commands = Commands(group);
        if (commands.empty()) ImGui::TextDisabled("  (no commands)");
        for (const ConsoleCommand& c : commands) {
            const std::string key = group + "." + c.name;
            auto& buffers = argBuffers_[key];
            // Text already typed survives from frame to frame; added fields start zeroed and thus
            // empty.
            buffers.resize(c.parameterNames.size());
            // The full key keeps equally named commands in different groups from sharing a widget
            // ID.
            ImGui::PushID(key.c_str());
            if (ImGui::Button(c.name.c_str())) {
                std::string line = key;
                for (auto& b : buffers) {
                    std::string arg = b.data(), quoted;
                    // The field say "hi" is sent as "say \"hi\"", which SplitArguments reads back
                    // as say "hi". An empty field is sent as "" and still counts as an argument.
                    for (char ch : arg) quoted += ch == '"' ? std::string("\\\"") : std::string(1, ch);
                    line += " \"" + quoted + "\"";
                }
                RunAndShow(line);
            }
            for (std::size_t i = 0; i < c.parameterNames.size(); ++i) {
                ImGui::SameLine();
                ImGui::SetNextItemWidth(ImGui::GetFontSize() * 8);
                ImGui::PushID(static_cast<int>(i));
                ImGui::InputTextWithHint("##arg", c.parameterNames[i].c_str(), buffers[i].data(), buffers[i].size());
                ImGui::PopID();
            }
            ImGui::PopID();
        }
    }
}

void DebugConsole::DrawLog() {
    const float footer = ImGui::GetFrameHeightWithSpacing();
    // The negative height leaves one row free below the log for the command line.
    ImGui::BeginChild("log", {0, -footer}, true, ImGuiWindowFlags_HorizontalScrollbar);
    for (const Line& l : Lines()) {
        ImVec4 col{0.85f, 0.85f, 0.85f, 1};
        if (l.level == LogLevel::Warning) col = {1.0f, 0.8f, 0.3f, 1};
        else if (l.level == LogLevel::Error) col = {1.0f, 0.45f, 0.4f, 1};
        else if (l.level == LogLevel::Debug) col = {0.6f, 0.6f, 0.6f, 1};
        ImGui::TextColored(col, "%s", l.text.c_str());
    }
    bool scroll;
    {
        std::lock_guard lock(linesMutex_);
        // Read and cleared under the lock, since AddLine may set it from another thread. Scrolling
        // once per batch of new lines leaves the user free to scroll back in between.
        scroll = scrollToBottom_;
        scrollToBottom_ = false;
    }
    if (scroll) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

}  // namespace engine
