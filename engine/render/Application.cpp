#include "engine/render/Application.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>

#include <epoxy/gl.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputTranslator.h"
#include "engine/platform/Haptics.h"
#include "engine/render/DeferredMips.h"
#include "engine/render/GlWindow.h"
#include "engine/render/GpuInfo.h"
#include "engine/render/OverlayDispatch.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/DebugConsole.h"
#include "engine/ui/ScreenSettle.h"

namespace engine {

namespace {

// shots/run.png, frame 120 -> shots/run-000120.png: names that sort in frame order.
std::string SeriesName(const std::string& file, int frame) {
    const std::size_t slash = file.find_last_of('/');
    const std::size_t dot = file.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    char number[16];
    std::snprintf(number, sizeof number, "-%06d", frame);
    return hasExtension ? file.substr(0, dot) + number + file.substr(dot) : file + number + ".png";
}

// Taken during static initialisation, as close to the process start as we can get cheaply.
const auto processStart = std::chrono::steady_clock::now();
std::optional<int> quitCode;

double MillisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart).count();
}

bool LoadScript(InputSystem& input, const std::string& path) {
    if (path.empty()) return true;
    try {
        input.SetScript(InputScript::Load(path));
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kitrace: %s\n", e.what());
        return false;
    }
}

int RunHeadless(Engine& engine, const AppOptions& options) {
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        engine.Step();
        if (quitCode) break;
    }
    return quitCode.value_or(0);
}

struct Sizes {
    glm::ivec2 window, drawable;
};

void ApplySizes(const GlWindow& window, RenderSystem& rs, SdlInputTranslator& translator) {
    const Sizes s{window.windowSize(), window.drawableSize()};
    rs.SetFramebufferSize(s.drawable.x, s.drawable.y);
    Input::SetScreenSize(Vector2(s.drawable));
    translator.SetSizes(Vector2(s.window), Vector2(s.drawable));
}

/// Returns false when the window was closed.
bool PumpEvents(Engine& engine, const GlWindow& window, RenderSystem& rs, SdlInputTranslator& translator) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            // Closing is the last focus loss, as a phone leaving the game for good goes through the background.
            engine.SendApplicationFocus(false);
            return false;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.SendApplicationFocus(false);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SendApplicationFocus(true);
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            ApplySizes(window, rs, translator);
        // Click to focus, as a window manager would: without one the window never gets the
        // keyboard, and typing into the debug console goes nowhere.
        if (e.type == SDL_MOUSEBUTTONDOWN && SDL_GetKeyboardFocus() != window.sdlWindow())
            SDL_SetWindowInputFocus(window.sdlWindow());
        if (OverlaysHandleSdlEvent(&e)) continue;
        translator.Translate(e);
    }
    return true;
}

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// What the window's drawn frames cost: wall time between swaps, and CPU time per frame of the
/// main thread and of the whole process (a software rasteriser's threads included). CPU time
/// is what a loaded machine changes least.
class FrameCosts {
public:
    void Drawn() {
        const auto now = std::chrono::steady_clock::now();
        if (frames_++ == 0) {
            mainStart_ = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            processStart_ = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        } else {
            wall_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
        }
        last_ = now;
    }
    void Report() {
        if (wall_.empty()) return;
        const double n = static_cast<double>(wall_.size());
        std::nth_element(wall_.begin(), wall_.begin() + wall_.size() / 2, wall_.end());
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        Log::Info("{} frames drawn: median {:.1f} ms apart, CPU per frame {:.2f} ms on the main thread and {:.2f} ms "
                  "in all; peak memory {} MB",
                  frames_, wall_[wall_.size() / 2], (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart_) * 1e3 / n,
                  (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart_) * 1e3 / n, usage.ru_maxrss / 1024);
    }

private:
    int frames_ = 0;
    double mainStart_ = 0, processStart_ = 0;
    std::chrono::steady_clock::time_point last_;
    std::vector<double> wall_;
};

/// Console commands for the window's drawing, for comparing looks and costs on one device.
void RegisterRenderCommands() {
    DebugConsole::Register("Render", {{"Shadows", {"auto|map|blob"}, [](const std::vector<std::string>& a) {
        const std::string& v = a.at(0);
        if (v == "auto") RenderSettings::shadowTechnique = ShadowTechnique::Auto;
        else if (v == "map") RenderSettings::shadowTechnique = ShadowTechnique::Map;
        else if (v == "blob") RenderSettings::shadowTechnique = ShadowTechnique::Blob;
        else return std::string("Shadows takes auto, map or blob, got \"" + v + "\"");
        return "shadows: " + v;
    }},
    {"SceneScale", {"auto|0.25..1"}, [](const std::vector<std::string>& a) {
        const std::string& v = a.at(0);
        if (v == "auto") {
            RenderSettings::sceneScale = 0;
            return std::string("scene scale: auto");
        }
        char* end = nullptr;
        const float scale = std::strtof(v.c_str(), &end);
        if (end == v.c_str() || *end != '\0' || !(scale >= 0.25f && scale <= 1.0f))
            return std::string("SceneScale takes auto or a number from 0.25 to 1, got \"" + v + "\"");
        RenderSettings::sceneScale = scale;
        return "scene scale: " + v;
    }}});
}

int RunWindowed(Engine& engine, const AppOptions& options, bool offscreen) {
    SdlInputTranslator::ConfigureHints();
    if (offscreen) GlWindow::UseOffscreenDriver();
    GlWindow::Options wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.hidden = offscreen;
    wo.vsync = options.vsync && options.screenshot.empty();
    std::unique_ptr<GlWindow> window;
    try {
        window = GlWindow::Create(wo);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kitrace: %s\n", e.what());
        return 1;
    }
    // Someone watches a window run: each pulse gets its debug line there.
    Haptics::SetLogEachPulse(!offscreen);
    Renderer renderer;
    RenderSystem rs(&renderer);
    SdlInputTranslator translator;
    ApplySizes(*window, rs, translator);
    engine.AddSystem(&rs);
    RegisterRenderCommands();
    FrameCosts costs;
    const bool capture = !options.screenshot.empty();
    // Mip levels wait for the first screen where making them is slow. A screenshot run draws
    // frame N the same in every run and nobody waits for its first screen: it keeps them at once.
    DeferredMips::SetDeferring(!capture && GpuInfo::SoftwareRasteriser());
    const int lastFrame = capture && options.frames < 1 ? 1 : options.frames;
    int exitCode = 0, frames = 0;
    bool firstDrawn = false, running = true;
    bool badData = false;  // the game stopped on bad data: the window shows the error until closed
    double accumulator = 0;
    auto last = std::chrono::steady_clock::now();
    while (running) {
        if (!PumpEvents(engine, *window, rs, translator)) break;
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        // Screenshots step one frame per draw as fast as possible, so frame N is the same every run.
        const int steps = badData ? 0 : capture ? 1 : LogicStepsFor(accumulator, elapsed);
        for (int i = 0; i < steps && running; ++i) {
            rs.SetDrawNextFrame(capture || i == steps - 1);
            try {
                engine.Step();
            } catch (const AssetError& e) {
                std::fprintf(stderr, "kitrace: bad game data: %s\n", e.what());
                badData = true;
                exitCode = 1;
                break;
            }
            ++frames;
            if (quitCode || (lastFrame > 0 && frames >= lastFrame)) running = false;
        }
        if (badData) {
            // No more logic frames: only the error screen, painted by the screens' painter.
            const glm::ivec2 size = window->drawableSize();
            PaintDataErrorFrame(size.x, size.y);
            ++frames;
            if (lastFrame > 0 && frames >= lastFrame) running = false;
            if (!capture) SDL_Delay(16);
        } else if (!rs.TakeDrawn()) {
            SDL_Delay(1);
            continue;
        }
        if (!firstDrawn) {
            firstDrawn = true;
            Log::Info("first frame drawn {:.0f} ms after start", MillisecondsSinceStart());
        }
        const bool series = capture && running && options.shotEvery > 0 && frames % options.shotEvery == 0;
        if (capture && (!running || series)) {
            const std::string file = series ? SeriesName(options.screenshot, frames) : options.screenshot;
            const glm::ivec2 size = window->drawableSize();
            std::string error;
            if (!Screenshot::WritePng(file, size.x, size.y, Screenshot::ReadFramebuffer(size.x, size.y), &error)) {
                std::fprintf(stderr, "kitrace: cannot write %s: %s\n", file.c_str(), error.c_str());
                exitCode = 1;
                running = false;
            } else if (!series) {
                Log::Info("wrote {} ({} x {}, frame {})", file, size.x, size.y, frames);
            }
        }
        window->Swap();
        costs.Drawn();
        if (ScreenSettle::TakeSettled()) {
            Log::Info("first screen settled {:.0f} ms after start (frame {}; CPU {:.0f} ms on the main thread, {:.0f} ms in all)",
                      MillisecondsSinceStart(), frames, CpuSeconds(CLOCK_THREAD_CPUTIME_ID) * 1e3,
                      CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) * 1e3);
            DeferredMips::SetDeferring(false);
        }
    }
    DeferredMips::SetDeferring(false);  // a run closed before its first screen leaves nothing half made
    costs.Report();
    DebugConsole::Unregister("Render");
    engine.RemoveSystem(&rs);
    Haptics::SetLogEachPulse(false);
    ReleaseOverlaysGl();
    return badData ? exitCode : quitCode.value_or(exitCode);
}

}  // namespace

void RequestQuit(int exitCode) { quitCode = exitCode; }

bool DisplayAvailable() {
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (forced && (std::string(forced) == "offscreen" || std::string(forced) == "dummy")) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
    // A DISPLAY naming a server that is gone is no display either, and neither is SDL's fallback
    // to its offscreen driver when the real one fails. A reachable one stays open (SDL counts the
    // inits): the window's own start then costs nothing, where a second connection and setup of
    // the video driver took tens of milliseconds before the first frame.
    static bool probed = false, reachable = false;
    if (!probed) {
        probed = true;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
            reachable = driver != "offscreen" && driver != "dummy";
            if (reachable) std::atexit([] { SDL_QuitSubSystem(SDL_INIT_VIDEO); });
            else SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    return reachable;
}

int RunApplication(Engine& engine, const AppOptions& options) {
    quitCode.reset();
    InputSystem input;
    if (!LoadScript(input, options.script)) return 2;
    engine.AddSystem(&input);
    int code = 0;
    if (options.headless) {
        code = RunHeadless(engine, options);
        if (Haptics::TotalCount() > 0) Log::Info("{}", Haptics::Summary());
    } else {
        const bool display = DisplayAvailable();
        if (!display && options.screenshot.empty()) {
            std::fprintf(stderr,
                         "kitrace: no display found (DISPLAY and WAYLAND_DISPLAY are unset or unreachable); run with "
                         "--headless, or --screenshot FILE.png to draw offscreen\n");
            code = 1;
        } else {
            code = RunWindowed(engine, options, !display);
        }
    }
    engine.RemoveSystem(&input);
    return code;
}

}  // namespace engine
