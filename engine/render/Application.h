#pragma once
#include <string>

namespace engine {

class Engine;

/// How the program runs the frame loop.
struct AppOptions {
    bool headless = false;       ///< no window: logic frames as fast as the CPU allows, no drawing
    int frames = -1;             ///< stop after this many logic frames (-1: until the window closes)
    std::string screenshot;      ///< write the last drawn frame as PNG here (draws offscreen without a display)
    int shotEvery = 0;           ///< with screenshot: also write <name>-<frame>.png every this many frames
    std::string script;          ///< replay recorded pointer input from this file
    int width = 540;             ///< window size in points, portrait
    int height = 960;
    bool vsync = true;
};

/// Opens the window (or an offscreen GL context for screenshots), runs logic at a fixed 60 Hz
/// with draws in between (at most 4 logic frames per draw), and returns the program's exit code.
/// Headless runs only step the engine.
int RunApplication(Engine& engine, const AppOptions& options);

/// True when a display can be opened (X11/Wayland present).
bool DisplayAvailable();

/// Ends RunApplication after the current logic frame with this exit code (game code, commands).
void RequestQuit(int exitCode = 0);

}  // namespace engine
