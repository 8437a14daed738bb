#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/fixtures/game/GameFixture.h"

using engine::Log;
namespace fs = std::filesystem;

namespace {

std::uintmax_t SizeOf(const std::string& file) {
    std::error_code ec;
    const auto n = fs::file_size(file, ec);
    return ec ? 0 : n;
}

// A long-lived install keeps the log to two files of about the cap: the current one and one old copy.
TEST(LogFile, RotatesAtItsCapKeepingOneOldCopy) {
    kitrace::test::TempDir dir;
    const std::string file = dir.File("kitrace.log");
    const long cap = 4096;
    ASSERT_TRUE(Log::OpenFile(file, cap));
    Log::SetConsoleLevel(engine::LogLevel::Error);
    const std::string line(100, 'x');
    for (int i = 0; i < 1000; ++i) Log::Info("{} {}", i, line);  // about 130 KB
    Log::Info("the last line");
    Log::CloseFile();
    Log::SetConsoleLevel(engine::LogLevel::Info);

    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(dir.path())) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"kitrace.log", "kitrace.log.1"}));
    // Rotation happens at a line's end: a file is never more than the cap plus one line.
    EXPECT_LE(SizeOf(file), static_cast<std::uintmax_t>(cap + 200));
    EXPECT_GE(SizeOf(file + ".1"), static_cast<std::uintmax_t>(cap));
    EXPECT_LE(SizeOf(file + ".1"), static_cast<std::uintmax_t>(cap + 200));
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    EXPECT_NE(text.str().find("the last line"), std::string::npos);
}

TEST(LogFile, AFileAlreadyOverTheCapIsRotatedWhenOpened) {
    kitrace::test::TempDir dir;
    const std::string file = dir.File("kitrace.log");
    std::ofstream(file) << std::string(5000, 'o') << "\n";
    std::ofstream(file + ".1") << "the oldest copy\n";
    ASSERT_TRUE(Log::OpenFile(file, 4096));
    Log::SetConsoleLevel(engine::LogLevel::Error);
    Log::Info("a new run");
    Log::CloseFile();
    Log::SetConsoleLevel(engine::LogLevel::Info);
    EXPECT_EQ(SizeOf(file + ".1"), 5001u);  // the full file, replacing the oldest copy
    EXPECT_LT(SizeOf(file), 100u);
}

}  // namespace
