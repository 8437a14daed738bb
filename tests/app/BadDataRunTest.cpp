// The program on damaged game data: a run that meets it ends with exit code 1 and names the file,
// headless or in a window (which then shows the error), and shuts down cleanly (under ASan too).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Screenshot.h"

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int code = -1;
    std::string err;
};

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A copy of the shipped assets with one template damaged, and a data folder per test.
class AppBadDataRun : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("kitrace-baddata-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        fs::create_directories(base);
        fs::copy(KITRACE_SOURCE_DIR "/assets", base / "assets", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(base); }

    /// Edits one JSON file of the copy.
    template <class F>
    void Damage(const std::string& relative, F&& edit) {
        const fs::path file = base / "assets" / relative;
        nlohmann::json j = nlohmann::json::parse(Slurp(file));
        edit(j);
        std::ofstream(file) << j.dump(1);
    }

    /// Runs the program; `env` goes in front of the command ("NAME=value ").
    ProgramRun Kitrace(const std::vector<std::string>& args, const std::string& env = "") {
        std::string command = env + "'" KITRACE_PROGRAM "' --assets '" + (base / "assets").string() + "' --data-dir '" +
                              (base / "data").string() + "'";
        for (const std::string& a : args) command += " '" + a + "'";
        command += " >'" + (base / "out.txt").string() + "' 2>'" + (base / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        ProgramRun r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = Slurp(base / "err.txt");
        return r;
    }

    fs::path base;
};

/// The level's assembly areas are built when the game scene starts; a field they do not have
/// stops that start.
void BadAssemblyArea(nlohmann::json& j) { j["components"][0]["bogusField"] = 3; }

constexpr const char* kNamed =
    "kitrace: bad game data: templates/course/AssembleArea.json: at /components/0/bogusField: expected a field of AssembleArea";

}  // namespace

TEST_F(AppBadDataRun, HeadlessRunsEndWithExitOneAndTheFileNamed) {
    Damage("templates/course/AssembleArea.json", BadAssemblyArea);
    const std::vector<std::vector<std::string>> runs = {
        {"--headless", "--frames", "900"},
        {"--headless", "--autoplay", "--races", "1", "--seed", "1"},
    };
    for (const auto& args : runs) {
        const ProgramRun r = Kitrace(args);
        EXPECT_EQ(r.code, 1) << args[1] << ": " << r.err;
        EXPECT_NE(r.err.find(kNamed), std::string::npos) << args[1] << ": " << r.err;
    }
    // The validation finds it before any run.
    const ProgramRun check = Kitrace({"--validate-assets"});
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.err.find("templates/course/AssembleArea.json: at /components/0/bogusField"), std::string::npos) << check.err;
}

TEST_F(AppBadDataRun, ANumberNoDoubleHoldsIsNamedNotAnAbort) {
    // Written by hand: no JSON library writes 1e400.
    const fs::path level = base / "assets" / "data" / "levels" / "Level01.json";
    std::string text = Slurp(level);
    const std::string piece = "\"obstacleSegment\": \"@templates/course/road/Straight\"";
    const auto at = text.find(piece);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + piece.size(), ", \"flipX\": 1e400");
    std::ofstream(level) << text;
    for (const auto& args : std::vector<std::vector<std::string>>{{"--headless", "--frames", "900"}, {"--validate-assets"}}) {
        const ProgramRun r = Kitrace(args);
        EXPECT_EQ(r.code, 1) << args[0] << ": " << r.err;
        EXPECT_NE(r.err.find("data/levels/Level01.json: at /levelSegments/0/obstacleSegmentInfos/0/flipX"), std::string::npos)
            << args[0] << ": " << r.err;
        EXPECT_NE(r.err.find("number overflow"), std::string::npos) << args[0] << ": " << r.err;
    }
}

// Drawn offscreen: the picture is the error screen, not a half-built level.
TEST_F(AppBadDataRun, TheWindowShowsTheErrorScreen) {
    Damage("templates/course/AssembleArea.json", BadAssemblyArea);
    const std::string shot = (base / "error.png").string();
    // The GL driver leaves a few bytes behind from a library it has unloaded by exit, which
    // no suppression can name; the sanitizer's other checks stay on.
    const ProgramRun r = Kitrace({"--screenshot", shot, "--frames", "600"}, "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find(kNamed), std::string::npos) << r.err;
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(engine::Screenshot::ReadPng(shot, w, h, rgba)) << r.err;
    // The plain backdrop fills the window, and text is drawn on it.
    const auto pixel = [&](int x, int y) { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; };
    for (auto [x, y] : {std::pair{2, 2}, std::pair{w - 3, h - 3}, std::pair{w / 2, h - 40}}) {
        EXPECT_EQ(pixel(x, y)[0], 30) << x << "," << y;
        EXPECT_EQ(pixel(x, y)[1], 30) << x << "," << y;
        EXPECT_EQ(pixel(x, y)[2], 36) << x << "," << y;
    }
    int bright = 0;
    for (int i = 0; i < w * h; ++i) bright += rgba[i * 4] > 200;
    EXPECT_GT(bright, 500) << "no text on the error screen";
}
