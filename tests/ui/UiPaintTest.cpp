#include <gtest/gtest.h>

#include <algorithm>

#include <imgui.h>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiTestScene.h"

using namespace engine;
using uitest::UiScene;

namespace {

/// Paints the scene's canvases into a fresh ImGui frame (no GL needed) and returns the
/// bounds of the vertices each graphic wrote, in paint order.
struct PaintCapture {
    UiScene& s;
    std::vector<ImDrawVert> vertices;
    explicit PaintCapture(UiScene& scene, Vector2 fb) : s(scene) {
        ImGuiContext* prev = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(s.ui.imguiContext());
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = {fb.x, fb.y};
        io.DeltaTime = 1.0f / 60;
        unsigned char* pixels;
        int w, h;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // the atlas must be built for a frame
        ImGui::NewFrame();
        s.ui.Paint(ImGui::GetBackgroundDrawList(), fb);
        ImDrawList* dl = ImGui::GetBackgroundDrawList();
        vertices.assign(dl->VtxBuffer.Data, dl->VtxBuffer.Data + dl->VtxBuffer.Size);
        ImGui::EndFrame();
        if (prev) ImGui::SetCurrentContext(prev);
    }
    ImVec4 Bounds() const {
        ImVec4 b{1e9f, 1e9f, -1e9f, -1e9f};
        for (const auto& v : vertices) {
            b.x = std::min(b.x, v.pos.x), b.y = std::min(b.y, v.pos.y);
            b.z = std::max(b.z, v.pos.x), b.w = std::max(b.w, v.pos.y);
        }
        return b;
    }
};

}  // namespace

TEST(UiPaint, FilledImagesCoverOnlyTheirFill) {
    struct Case { Image::FillMethod method; int origin; float amount; ImVec4 bounds; };
    // A 400x200 box centred on a 1080x1920 screen: x 340..740, framebuffer y 860..1060.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.5f, {340, 860, 540, 1060}},
        {Image::FillMethod::Horizontal, 1, 0.25f, {640, 860, 740, 1060}},
        {Image::FillMethod::Vertical, 0, 0.5f, {340, 960, 740, 1060}},   // from the bottom
        {Image::FillMethod::Vertical, 1, 0.5f, {340, 860, 740, 960}},    // from the top
        {Image::FillMethod::Radial360, 2, 0.25f, {540, 860, 740, 960}},  // top, clockwise: the upper right quarter
    };
    for (const Case& c : cases) {
        UiScene s;
        Image* img = s.Box("Bar", s.Canvas("Canvas"), {0, 0}, {400, 200});
        img->type = Image::Type::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        s.ui.Layout();
        const ImVec4 b = PaintCapture(s, {1080, 1920}).Bounds();
        // Anti-aliased edges reach half a pixel past the shape.
        EXPECT_NEAR(b.x, c.bounds.x, 1.0f) << static_cast<int>(c.method) << " " << c.amount;
        EXPECT_NEAR(b.y, c.bounds.y, 1.0f) << static_cast<int>(c.method) << " " << c.amount;
        EXPECT_NEAR(b.z, c.bounds.z, 1.0f) << static_cast<int>(c.method) << " " << c.amount;
        EXPECT_NEAR(b.w, c.bounds.w, 1.0f) << static_cast<int>(c.method) << " " << c.amount;
    }
}

TEST(UiPaint, RotatedAndHiddenElements) {
    UiScene s;
    SceneObject* canvas = s.Canvas("Canvas");
    Image* arrow = s.Box("Arrow", canvas, {0, 0}, {400, 100});
    arrow->transform()->SetLocalEulerAngles({0, 0, 90});
    s.ui.Layout();
    ImVec4 b = PaintCapture(s, {1080, 1920}).Bounds();
    EXPECT_NEAR(b.z - b.x, 100, 1.5f);  // now tall and narrow
    EXPECT_NEAR(b.w - b.y, 400, 1.5f);
    // A fully transparent group draws nothing (but still takes the pointer).
    canvas->AddComponent<CanvasGroup>()->alpha = 0;
    s.ui.Layout();
    EXPECT_TRUE(PaintCapture(s, {1080, 1920}).vertices.empty());
    EXPECT_EQ(s.ui.Raycast({540, 960}), arrow->sceneObject());
}

TEST(UiPaint, TextIsRasterisedAtTheSizeItIsShown) {
    UiScene s({540, 960});  // canvas scale 0.5
    RectTransform* rt = s.Element("Title", s.Canvas("Canvas"), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* t = rt->sceneObject()->AddComponent<Text>();
    t->text = "Kitrace";
    t->fontSize = 120;
    s.ui.Layout();
    FontLibrary& fonts = s.ui.fonts();
    ImGui::SetCurrentContext(s.ui.imguiContext());
    EXPECT_FALSE(PaintCapture(s, {540, 960}).vertices.empty());
    ASSERT_TRUE(fonts.NeedsRebuild());  // 60 px was not in the atlas yet
    fonts.Rebuild();
    EXPECT_FLOAT_EQ(fonts.Get(true, 60)->FontSize, FontLibrary::QuantizeSize(60));
    EXPECT_FALSE(fonts.NeedsRebuild());
}

TEST(UiPaint, WrappedTextMeasuresLinesForLayout) {
    UiScene s;
    RectTransform* rt = s.Element("Label", s.Canvas("Canvas"), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100});
    auto* t = rt->sceneObject()->AddComponent<Text>();
    t->fontSize = 40;
    t->text = "one two three four five six";
    s.ui.Layout();
    const auto lines = t->LayoutLines(s.ui.fonts(), 300);
    ASSERT_GT(lines.size(), 1u);
    for (const auto& l : lines) EXPECT_LE(l.width, 300.0f);
    const Vector2 pref = t->PreferredSize();
    EXPECT_GT(pref.x, 300.0f);  // unwrapped width
    EXPECT_NEAR(pref.y, lines.back().y + lines.back().height, 1.0f);
    t->text = "line\nbreak";
    EXPECT_EQ(t->LayoutLines(s.ui.fonts(), 0).size(), 2u);
}

// Headless frames whose screens nobody lays out never rasterise a glyph; measuring builds the atlas.
TEST(UiPaint, TheGlyphAtlasWaitsForTheFirstMeasure) {
    UiScene s;
    RectTransform* rt = s.Element("Label", s.Canvas("Canvas"), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100});
    auto* t = rt->sceneObject()->AddComponent<Text>();
    t->text = "Kitrace";
    s.engine.Step(3);
    EXPECT_FALSE(s.ui.fonts().built());
    EXPECT_GT(s.ui.fonts().Measure(true, 40, "Kitrace").x, 40.0f);
    EXPECT_TRUE(s.ui.fonts().built());
}

// The atlas holds ASCII and Latin-1 at every size; other characters join once a text uses them.
TEST(UiPaint, CharactersBeyondLatinOneJoinTheAtlasWhenATextUsesThem) {
    UiScene s;
    FontLibrary& fonts = s.ui.fonts();
    fonts.EnsureBuilt();
    ASSERT_FALSE(fonts.NeedsRebuild());
    ImFont* font = fonts.Get(true, 64);
    EXPECT_NE(font->FindGlyphNoFallback(U'é'), nullptr);
    EXPECT_EQ(font->FindGlyphNoFallback(U'Ж'), nullptr);  // nobody wrote Cyrillic yet
    fonts.Measure(true, 40, "Łódź Жук");
    fonts.Measure(true, 40, "plain ASCII");
    ASSERT_TRUE(fonts.NeedsRebuild());
    fonts.Rebuild();
    font = fonts.Get(true, 64);
    for (ImWchar c : {ImWchar(U'Ł'), ImWchar(U'ó'), ImWchar(U'ź'), ImWchar(U'Ж'), ImWchar(U'у'), ImWchar(U'к')})
        EXPECT_NE(font->FindGlyphNoFallback(c), nullptr) << static_cast<int>(c);
    fonts.Measure(true, 40, "Жук");  // known now: no further rebuild
    EXPECT_FALSE(fonts.NeedsRebuild());
}

// A size first drawn later joins as a page of its own: the pages already rasterised are kept as
// they are. Only characters new to the game start the pages over, every size with them.
TEST(UiPaint, NewSizesJoinAsAPageAndKeepThePagesMade) {
    UiScene s;
    FontLibrary& fonts = s.ui.fonts();
    fonts.EnsureBuilt();
    fonts.Get(true, 30);
    fonts.Rebuild();
    ImFont* thirty = fonts.Get(true, 30);
    const auto before = fonts.Atlases();
    fonts.Get(true, 90);
    fonts.Get(false, 20);
    ASSERT_TRUE(fonts.PagesWanted());
    fonts.Rebuild();
    EXPECT_FALSE(fonts.NeedsRebuild());
    const auto grown = fonts.Atlases();
    EXPECT_EQ(grown.size(), before.size() + 1);
    for (const auto& atlas : before) EXPECT_NE(std::find(grown.begin(), grown.end(), atlas), grown.end()) << atlas.first;
    EXPECT_EQ(fonts.Get(true, 30), thirty);
    ImFont* ninety = fonts.Get(true, 90);
    EXPECT_FLOAT_EQ(ninety->FontSize, FontLibrary::QuantizeSize(90));
    EXPECT_NE(ninety->ContainerAtlas, thirty->ContainerAtlas);
    EXPECT_EQ(ninety->ContainerAtlas, fonts.Get(false, 20)->ContainerAtlas) << "sizes asked for together share a page";

    fonts.Measure(true, 40, "Жук");
    fonts.Rebuild();
    const auto fresh = fonts.Atlases();
    for (const auto& atlas : grown) EXPECT_EQ(std::find(fresh.begin(), fresh.end(), atlas), fresh.end()) << atlas.first;
    for (float px : {30.0f, 90.0f, 20.0f}) {
        ImFont* f = fonts.Get(px != 20.0f, px);
        EXPECT_FLOAT_EQ(f->FontSize, FontLibrary::QuantizeSize(px));
        EXPECT_NE(f->FindGlyphNoFallback(U'Ж'), nullptr) << px;
    }
}
