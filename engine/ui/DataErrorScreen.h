#pragma once
#include "engine/core/MathUtil.h"

struct ImDrawList;

namespace engine {

class AssetError;
class FontLibrary;

/// What the window shows once the game stopped on bad data: a plain full-window message naming
/// the file, the place inside it and what was expected there. It replaces the screens, which
/// may be what is broken; the window stays open until it is closed.
class DataErrorScreen {
public:
    static void Paint(ImDrawList* drawList, FontLibrary& fonts, Vector2 framebufferSize, const AssetError& error);
};

}  // namespace engine
