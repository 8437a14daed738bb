// The frame loop of the web build. A page may not block, so the browser calls one iteration per
// animation frame (emscripten_set_main_loop); each runs the same fixed 60 Hz logic steps and the
// same draw as the desktop loop in Application.cpp. Starting that loop leaves main() without
// unwinding it (JavaScript exceptions, see web/Program.cmake), so the engine and everything
// else main() made stay alive for the life of the page.
#include <emscripten.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <epoxy/gl.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputTranslator.h"
#include "engine/render/Application.h"
#include "engine/render/GlWindow.h"
#include "engine/render/OverlayDispatch.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DebugConsole.h"

namespace engine {

namespace {

std::optional<int> quitCode;

/// Everything the loop keeps between browser frames.
struct WebLoop {
    Engine* engine = nullptr;
    InputSystem input;
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<Renderer> renderer;  ///< made once the GL context stands
    std::unique_ptr<RenderSystem> rs;
    SdlInputTranslator translator;
    double accumulator = 0;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    bool firstDrawn = false, badData = false;
};

/// What the loop cost so far, kept in the page (Module.kitraceLoop) for measurements.
struct LoopFigures {
    double frames = 0, steps = 0, droppedSteps = 0;
    double logicMs = 0, drawMs = 0, longestFrameMs = 0;
    double lastLogicMs = 0, lastDrawMs = 0;  ///< the previous animation frame's work
};
LoopFigures figures;

void Publish(const LoopFigures& f) {
    // (no commas between the braces: the macro would split its argument there)
    EM_ASM({
        var m = Module.kitraceLoop || (Module.kitraceLoop = {});
        m.frames = $0; m.steps = $1; m.droppedSteps = $2; m.logicMs = $3; m.drawMs = $4; m.longestFrameMs = $5;
    }, f.frames, f.steps, f.droppedSteps, f.logicMs, f.drawMs, f.longestFrameMs);
}

void ApplySizes(WebLoop& loop) {
    const glm::ivec2 window = loop.window->windowSize(), drawable = loop.window->drawableSize();
    loop.rs->SetFramebufferSize(drawable.x, drawable.y);
    Input::SetScreenSize(Vector2(drawable));
    loop.translator.SetSizes(Vector2(window), Vector2(drawable));
}

void PumpEvents(WebLoop& loop) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) loop.engine->SendApplicationFocus(false);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) loop.engine->SendApplicationFocus(true);
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            ApplySizes(loop);
        if (OverlaysHandleSdlEvent(&e)) continue;
        loop.translator.Translate(e);
    }
}

/// Follows the page's canvas: the page sizes it to the phone's screen, the game draws at that size.
void FollowCanvasSize(WebLoop& loop) {
    const int width = EM_ASM_INT({ return Module.canvas ? Module.canvas.clientWidth : 0; });
    const int height = EM_ASM_INT({ return Module.canvas ? Module.canvas.clientHeight : 0; });
    if (width <= 0 || height <= 0) return;
    const glm::ivec2 now = loop.window->windowSize();
    if (now.x != width || now.y != height) {
        SDL_SetWindowSize(loop.window->sdlWindow(), width, height);
        ApplySizes(loop);
    }
}

void Iterate(void* arg) {
    WebLoop& loop = *static_cast<WebLoop*>(arg);
    FollowCanvasSize(loop);
    PumpEvents(loop);
    const auto now = std::chrono::steady_clock::now();
    // Until the first frame is up, the time the page took to start (the window, the renderer, a
    // first step that builds a scene) is no lag to catch up: one step a frame shows it soonest.
    const double measured = std::chrono::duration<double>(now - loop.last).count();
    const double elapsed = loop.firstDrawn ? measured : std::min(measured, 1.0 / 60.0);
    loop.last = now;
    const double owed = loop.accumulator + elapsed;
    const int steps = loop.badData ? 0 : LogicStepsFor(loop.accumulator, elapsed, 1.0 / 60.0, kPageCatchUpSteps);
    // The page's count of logic steps: its logic rate against the clock, for measurements.
    EM_ASM({ Module.logicSteps = (Module.logicSteps || 0) + $0; }, steps);
    figures.frames += 1;
    figures.steps += steps;
    if (!loop.badData) figures.droppedSteps += std::max(0.0, (owed - loop.accumulator) * 60.0 - steps);
    figures.longestFrameMs = std::max(figures.longestFrameMs, elapsed * 1000.0);
    // A stall says whether the game's own work of the frame before held it or the browser did.
    if (elapsed > 1.0 && loop.firstDrawn)
        Log::Warning("a long frame: {:.0f} ms since the last, which spent {:.0f} ms on logic and {:.0f} ms drawing",
                     elapsed * 1000.0, figures.lastLogicMs, figures.lastDrawMs);
    const auto logicStart = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) {
        loop.rs->SetDrawNextFrame(i == steps - 1);
        try {
            loop.engine->Step();
        } catch (const AssetError& e) {
            std::fprintf(stderr, "kitrace: bad game data: %s\n", e.what());
            loop.badData = true;
            break;
        }
    }
    const double stepsMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - logicStart).count();
    const double drawMs = steps > 0 ? loop.rs->lastDrawMilliseconds() : 0.0;
    figures.lastDrawMs = drawMs;
    figures.lastLogicMs = std::max(0.0, stepsMs - drawMs);
    figures.drawMs += figures.lastDrawMs;
    figures.logicMs += figures.lastLogicMs;
    Publish(figures);
    if (loop.badData) {
        const glm::ivec2 size = loop.window->drawableSize();
        PaintDataErrorFrame(size.x, size.y);
    } else if (!loop.rs->TakeDrawn()) {
        return;
    }
    if (!loop.firstDrawn) {
        loop.firstDrawn = true;
        // The page measures from its own start (performance.now()) and shows the game.
        EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
        Log::Info("first frame drawn");
    }
    if (quitCode) emscripten_cancel_main_loop();
}

}  // namespace

void RequestQuit(int exitCode) { quitCode = exitCode; }

bool DisplayAvailable() { return true; }

int RunApplication(Engine& engine, const AppOptions& options) {
    quitCode.reset();
    auto loop = std::make_unique<WebLoop>();
    loop->engine = &engine;
    engine.AddSystem(&loop->input);
    if (options.headless) {
        for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
            engine.Step();
            if (quitCode) break;
        }
        engine.RemoveSystem(&loop->input);
        return quitCode.value_or(0);
    }
    SdlInputTranslator::ConfigureHints();
    GlWindow::Options wo;
    wo.width = options.width;
    wo.height = options.height;
    try {
        loop->window = GlWindow::Create(wo);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kitrace: %s\n", e.what());
        // The page checked only that the browser knows WebGL 2: it says so when none is given.
        EM_ASM({ if (Module.onNoWebGl2) Module.onNoWebGl2(); });
        engine.RemoveSystem(&loop->input);
        return 1;
    }
    loop->renderer = std::make_unique<Renderer>();
    loop->rs = std::make_unique<RenderSystem>(loop->renderer.get());
    ApplySizes(*loop);
    engine.AddSystem(loop->rs.get());
    // The page owns the loop from here on; this call does not come back.
    emscripten_set_main_loop_arg(Iterate, loop.release(), 0, 1);
    return 0;
}

}  // namespace engine

/// The debug console from the browser's developer tools (a phone has no backquote key):
/// Module.ccall('kitrace_console', 'string', ['string'], ['WhereToGo']) runs one command line
/// between frames and answers what the console would show.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kitrace_console(const char* line) {
    static std::string answer;
    answer = engine::DebugConsole::Execute(line ? line : "");
    return answer.c_str();
}
