#include <dlfcn.h>
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"

namespace {
/// The GL driver allocates a few bytes it never frees and is unloaded when a test's context
/// goes; the leak checker then cannot name it, so its suppressions miss. Keeping the driver
/// loaded lets them match.
void PinGlDriver() {
#if defined(__SANITIZE_ADDRESS__)
    for (const char* lib : {"libglapi.so.0", "libEGL_mesa.so.0", "libGLX_mesa.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#endif
}
}  // namespace

int main(int argc, char** argv) {
    PinGlDriver();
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
