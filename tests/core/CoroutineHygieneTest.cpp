// g++ 12 mishandles temporaries inside a co_await expression: a lambda with captures (or a
// braced aggregate) built there is destroyed twice, which corrupts reference counts and frees
// memory twice, silently. Task code must build such values into named locals first. This check
// reads our sources so the pattern cannot creep back in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The text with comments blanked out (line breaks kept, so line numbers stay right).
std::string WithoutComments(const std::string& text) {
    std::string out = text;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '"') {  // skip string literals
            for (++i; i < out.size() && out[i] != '"'; ++i)
                if (out[i] == '\\') ++i;
        } else if (out[i] == '/' && out[i + 1] == '/') {
            for (; i < out.size() && out[i] != '\n'; ++i) out[i] = ' ';
        } else if (out[i] == '/' && out[i + 1] == '*') {
            for (; i + 1 < out.size() && !(out[i] == '*' && out[i + 1] == '/'); ++i)
                if (out[i] != '\n') out[i] = ' ';
            if (i + 1 < out.size()) out[i] = out[i + 1] = ' ';
        }
    }
    return out;
}

/// Every co_await statement (up to its ';') that builds a capturing lambda or a braced temporary.
std::vector<std::string> RiskyAwaits(const std::string& source, const std::string& file) {
    const std::string text = WithoutComments(source);
    static const std::regex capturingLambda(R"([\(,]\s*\[\s*[^\]\s])");
    static const std::regex bracedTemporary(R"(co_await\s+[A-Za-z_][\w:]*\s*\{)");
    std::vector<std::string> found;
    for (std::size_t at = text.find("co_await"); at != std::string::npos; at = text.find("co_await", at + 8)) {
        const std::size_t end = text.find(';', at);
        const std::string statement = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (std::regex_search(statement, capturingLambda) || std::regex_search(statement, bracedTemporary)) {
            const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
            found.push_back(file + ":" + std::to_string(line) + ": " + statement.substr(0, 80));
        }
    }
    return found;
}

}  // namespace

TEST(CoreCoroutineHygiene, TheCheckSeesTheRiskyForms) {
    EXPECT_EQ(RiskyAwaits("co_await WaitUntil([this] { return done; });", "a").size(), 1u);
    EXPECT_EQ(RiskyAwaits("co_await Animate(0.5f, [group](float v) { f(v); }, nullptr);", "a").size(), 1u);
    EXPECT_EQ(RiskyAwaits("co_await Awaiter{std::string(\"x\")};", "a").size(), 1u);
    EXPECT_TRUE(RiskyAwaits("// co_await Animate(0.5f, [group](float v) {});\nint x;", "a").empty());
    EXPECT_TRUE(RiskyAwaits("co_await std::move(fade); co_await NextFrame(); co_await WaitUntil([] { return true; });", "a").empty());
}

TEST(CoreCoroutineHygiene, NoTaskBuildsTemporariesInsideCoAwait) {
    std::vector<std::string> found;
    for (const char* dir : {"engine", "game"}) {
        for (auto& e : fs::recursive_directory_iterator(fs::path(KITRACE_SOURCE_DIR) / dir)) {
            if (!e.is_regular_file()) continue;
            const auto ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            for (auto& f : RiskyAwaits(ReadFile(e.path()), fs::relative(e.path(), KITRACE_SOURCE_DIR).string()))
                found.push_back(f);
        }
    }
    std::string all;
    for (auto& f : found) all += f + "\n";
    EXPECT_TRUE(found.empty()) << "build these into a named local and co_await std::move(it):\n" << all;
}
