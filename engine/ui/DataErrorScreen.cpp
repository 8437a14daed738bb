/*
 * Paints a full-window error message straight into an ImGui draw list, as a column of wrapped text
 * blocks that each move the shared y position down.
 */
#include "engine/ui/DataErrorScreen.h"

#include <algorithm>
#include <cfloat>

#include <imgui.h>

#include "engine/core/Reflect.h"
#include "engine/ui/FontLibrary.h"

namespace engine {

namespace {
constexpr const char* kTitle = "The game data has an error";
constexpr const char* kFooter = "Fix the file and start the game again. Close this window to quit.";
}  // namespace

void DataErrorScreen::Paint(ImDrawList* drawList, FontLibrary& fonts, Vector2 fb, const AssetError& error) {
    drawList->AddRectFilled({0, 0}, {fb.x, fb.y}, IM_COL32(30, 30, 36, 255));
    // Sized from the shorter side, so the text reads in portrait and landscape alike.
    const float unit = std::min(fb.x, fb.y * 0.5625f) / 1080.0f;
    // At 1080 x 1920 the unit is 1 and the title is 64 pixels; at 1920 x 1080 it is 607.5 / 1080 =
    // 0.5625 and the title is 36.
    const float margin = 72 * unit, width = fb.x - 2 * margin;
    const float titleSize = 64 * unit, bodySize = 40 * unit, labelSize = 32 * unit;
    float y = fb.y * 0.18f;
    const auto block = [&](const std::string& text, bool bold, float size, ImU32 colour) {
        ImFont* font = fonts.Get(bold, size);
        // A font may live in an atlas page with its own texture, so that texture has to be bound
        // around the text.
        drawList->PushTextureID(font->ContainerAtlas->TexID);
        drawList->AddText(font, size, {margin, y}, colour, text.c_str(), nullptr, width);
        drawList->PopTextureID();
        // Measured with the same wrap width as the drawing, so a long path that wraps pushes the
        // next block down.
        y += font->CalcTextSizeA(size, FLT_MAX, width, text.c_str()).y + size * 0.6f;
    };
    const ImU32 text = IM_COL32(240, 240, 240, 255), dim = IM_COL32(170, 170, 180, 255), accent = IM_COL32(255, 196, 64, 255);
    block(kTitle, true, titleSize, accent);
    y += titleSize * 0.5f;
    block("File", true, labelSize, dim);
    block(error.file, false, bodySize, text);
    if (!error.where.empty()) {
        block("Where in it", true, labelSize, dim);
        block(error.where, false, bodySize, text);
    }
    block("Expected", true, labelSize, dim);
    block(error.expected, false, bodySize, text);
    y += bodySize;
    block(kFooter, false, labelSize, dim);
}

}  // namespace engine
