#include <gtest/gtest.h>

#include <cmath>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

using engine::UiPainter;

// A soft shadow is a core fan with a rim ring around it: each core point pairs with the rim
// point beside it, and the painter writes exactly what it reserved, whatever the rectangle.
TEST(UiPainterShadow, CoreAndRimPairUpAndNothingIsWrittenPastTheReservation) {
    struct Case { const char* what; ImVec2 a, b; float radius, feather; };
    const Case cases[] = {
        {"a square image", {100, 100}, {300, 200}, 0, 12},
        {"a radius under half the feather", {100, 100}, {300, 200}, 4, 12},
        {"a pill", {100, 100}, {300, 140}, 20, 8},
        {"a rectangle of no size", {150, 150}, {150, 150}, 10, 12},
    };
    engine::UiSystem ui;  // the fonts the painter is made with
    ImDrawListSharedData shared;
    shared.ClipRectFullscreen = ImVec4(0, 0, 1000, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImDrawList dl(&shared);
        dl._ResetForNewFrame();
        dl.PushClipRectFullScreen();
        UiPainter painter(&dl, ui.fonts(), nullptr, {1000, 1000}, {1000, 1000});
        painter.SoftRoundedRect(c.a, c.b, c.radius, IM_COL32(0, 0, 0, 128), c.feather);
        EXPECT_EQ(dl._IdxWritePtr, dl.IdxBuffer.Data + dl.IdxBuffer.Size);
        EXPECT_EQ(dl._VtxWritePtr, dl.VtxBuffer.Data + dl.VtxBuffer.Size);
        for (const ImDrawIdx i : dl.IdxBuffer) ASSERT_LT(static_cast<int>(i), dl.VtxBuffer.Size);
        const int n = dl.VtxBuffer.Size / 2;
        ASSERT_GT(n, 0);
        float farthest = 0;
        for (int i = 0; i < n; ++i) {
            const ImVec2 core = dl.VtxBuffer[i].pos, rim = dl.VtxBuffer[i + n].pos;
            farthest = std::max(farthest, std::hypot(rim.x - core.x, rim.y - core.y));
        }
        // Half a feather outwards and half inwards, across a corner at most.
        EXPECT_LE(farthest, c.feather * std::sqrt(2.0f) + 0.01f);
    }
}
