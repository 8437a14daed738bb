#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

/// Runs a program with arguments (no shell) in `dir` with the given environment; its exit code,
/// or -1 when it could not run or did not exit.
int RunProgram(const std::vector<std::string>& argv, const fs::path& dir, const std::vector<std::string>& env,
        const fs::path& output) {
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const fs::path old = fs::current_path();
    fs::current_path(dir);  // posix_spawn has no portable chdir action
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    fs::current_path(old);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// cmake --install puts the program, its assets and a desktop entry in the usual places, and the
// installed program finds its assets from where it lies, whatever the working directory.
TEST(AppInstall, TheInstalledProgramFindsItsAssets) {
    char pattern[] = "/tmp/kitrace-install-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root(pattern), prefix = root / "usr", log = root / "out.txt";
    std::vector<std::string> env = {"HOME=" + root.string(), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=offscreen",
                                    "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")};
    for (const char* keep : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})  // a sanitizer build's children too
        if (const char* v = std::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
    ASSERT_EQ(RunProgram({"cmake", "--install", KITRACE_BINARY_DIR, "--prefix", prefix.string()}, root, env, log), 0) << Read(log);
    EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / "kitrace"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "kitrace" / "assets" / "project.json"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "kitrace" / "assets" / "BuildManifest.json"));
    const std::string desktop = Read(prefix / "share" / "applications" / "kitrace.desktop");
    EXPECT_NE(desktop.find("Exec=kitrace"), std::string::npos);
    EXPECT_NE(desktop.find("Type=Application"), std::string::npos);

    // Run from elsewhere with no assets flag or variable: the lookup goes by the binary's place.
    const std::string data = (root / "data").string();
    const int code = RunProgram({(prefix / "bin" / "kitrace").string(), "--headless", "--frames", "5", "--data-dir", data},
                         root, env, log);
    EXPECT_EQ(code, 0) << Read(log);
    // And a copy of the program without its tree does not find them (the check means something).
    fs::create_directories(root / "elsewhere");
    fs::copy_file(prefix / "bin" / "kitrace", root / "elsewhere" / "kitrace");
    EXPECT_NE(RunProgram({(root / "elsewhere" / "kitrace").string(), "--headless", "--frames", "5", "--data-dir", data}, root,
                  env, log),
              0);
    fs::remove_all(root);
}
