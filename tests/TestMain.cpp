#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests load the real assets; the log stays quiet unless something is wrong.
    engine::Assets::SetRoot(KITRACE_SOURCE_DIR "/assets");
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    try {
        engine::ProjectSettings::Load();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "project settings: %s\n", e.what());
    }
    return RUN_ALL_TESTS();
}
