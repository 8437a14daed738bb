#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// The debug log: plain lines to stderr and, once a file is opened, to the log file.
/// Listeners (the debug console, tests) see every line.
class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, std::string_view line);
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

    static constexpr long kDefaultMaxFileBytes = 1024 * 1024;  ///< bytes before the file is rotated
    /// Opens (appends to) the log file; returns false and keeps logging to stderr when it cannot.
    /// Once the file reaches maxBytes it becomes path.1 (replacing the older copy) and a new file
    /// starts, so a long-lived install keeps at most two files of about maxBytes each.
    static bool OpenFile(const std::string& path, long maxBytes = kDefaultMaxFileBytes);
    static void CloseFile();
    /// Lines below this level are not printed to stderr (they still reach the file and listeners).
    static void SetConsoleLevel(LogLevel level);
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

}  // namespace engine
