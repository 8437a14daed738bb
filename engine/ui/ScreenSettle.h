#pragma once

namespace engine {

/// When the first screen a player acts on is ready: the game says when that screen is up, the
/// screens' painter says when a painted frame still left glyphs to rasterise, and the window
/// asks after each frame it shows whether this is the first one with the screen up and nothing
/// left to do (it logs the time since the program started).
class ScreenSettle {
public:
    /// The game's first screen exists and is painted from this frame on.
    static void FirstScreenShown();
    /// A painted frame asked for text the font pages do not hold yet: it is not final.
    static void PaintLeftWork();
    /// True once: for the first shown frame after FirstScreenShown whose paint left no work.
    static bool TakeSettled();
    static void Reset();
};

}  // namespace engine
