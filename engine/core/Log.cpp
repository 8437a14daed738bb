#include "engine/core/Log.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;  // web requests may log from their worker thread
    std::FILE* file = nullptr;
    std::string path;
    long maxBytes = Log::kDefaultMaxFileBytes;
    long bytes = 0;     ///< size of the open file
    long rotateAt = 0;  ///< maxBytes, or further on when the file could not be moved aside
    LogLevel consoleLevel = LogLevel::Info;
    int nextListener = 1;
    std::vector<std::pair<int, Log::Listener>> listeners;
};

LogState& State() {
    static LogState s;
    return s;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

/// Moves a full file to path.1 and starts an empty one; the caller holds the mutex.
void Rotate(LogState& s) {
    if (s.file) std::fclose(s.file);
    std::error_code ec;
    std::filesystem::rename(s.path, s.path + ".1", ec);
    s.file = std::fopen(s.path.c_str(), ec ? "a" : "w");
    s.bytes = 0;
    if (s.file && ec) {
        // Cannot move it aside (a read-only folder...): keep appending rather than lose the log,
        // and try again one cap further on rather than on every line.
        std::fseek(s.file, 0, SEEK_END);
        s.bytes = std::ftell(s.file);
    }
    s.rotateAt = s.bytes + s.maxBytes;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (level >= s.consoleLevel) {
            std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
        }
        if (s.file) {
            std::time_t now = std::time(nullptr);
            char stamp[32];
            std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
            const int written = std::fprintf(s.file, "%s [%s] %.*s\n", stamp, Prefix(level), static_cast<int>(line.size()), line.data());
            std::fflush(s.file);
            if (written > 0) s.bytes += written;
            if (s.bytes >= s.rotateAt) Rotate(s);
        }
        for (auto& [id, f] : s.listeners) listeners.push_back(f);
    }
    const std::string text(line);
    for (auto& f : listeners) f(level, text);
}

bool Log::OpenFile(const std::string& path, long maxBytes) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.path = path;
    s.maxBytes = maxBytes > 0 ? maxBytes : kDefaultMaxFileBytes;
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file) return false;
    std::fseek(s.file, 0, SEEK_END);
    s.bytes = std::ftell(s.file);
    s.rotateAt = s.maxBytes;
    if (s.bytes >= s.rotateAt) Rotate(s);
    return s.file != nullptr;
}

void Log::CloseFile() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetConsoleLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

int Log::AddListener(Listener listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const int id = s.nextListener++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](auto& p) { return p.first == id; });
}

}  // namespace engine
