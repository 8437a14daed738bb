/*
 * Breaks text into styled lines and draws them with an optional shadow and outline. LayoutLines
 * splits the text into runs, words and spaces and feeds them to LineBuilder, which wraps them and
 * returns lines with positions in UI units. PreferredSize and Paint both use that layout, so the
 * measured and the drawn text break alike at the same width and scale. Paint may repeat it at
 * smaller scales for bestFit, and converts to pixels only when drawing.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_COMPONENT(Text, Graphic) {
    b.Field("text", &Text::text).Field("fontSize", &Text::fontSize).Range(1, 1000).Field("bold", &Text::bold);
    b.Field("richText", &Text::richText).Field("alignment", &Text::alignment).Field("wrap", &Text::wrap);
    b.Field("lineSpacing", &Text::lineSpacing).Field("bestFit", &Text::bestFit).Field("minSize", &Text::minSize).Range(0, 1000);
    b.Field("outlineColor", &Text::outlineColor).Field("outlineWidth", &Text::outlineWidth).Range(0, 100);
    b.Field("shadowColor", &Text::shadowColor).Field("shadowOffset", &Text::shadowOffset);
}

void Text::Awake() {
    Graphic::Awake();
}

namespace {

class LineBuilder {
public:
    LineBuilder(const FontLibrary& f, float maxWidth, float baseHeight, float baseAscent, float spacing)
        : fonts_(f), maxWidth_(maxWidth), baseHeight_(baseHeight), baseAscent_(baseAscent), spacing_(spacing) {
        // There is a current line from the start, so lines_.back() is valid and empty text still
        // yields one line of normal height.
        lines_.emplace_back();
    }

    void Word(std::string_view word, const RichTextRun& run) {
        const float w = fonts_.Measure(run.bold, run.size, word).x;
        // With a limit of 100 and 70 used, a word 40 wide starts a new line. A word wider than the
        // limit stays whole, because at x_ = 0 no break could help it; a limit of 0 turns wrapping
        // off.
        if (maxWidth_ > 0 && x_ > 0 && x_ + w > maxWidth_ + 0.01f) Break(true);
        Put(word, run, w);
    }
    void Spaces(std::string_view spaces, const RichTextRun& run) {
        if (atWrap_) return;  // a wrapped line does not start with the spaces that broke it
        Put(spaces, run, fonts_.Measure(run.bold, run.size, spaces).x);
    }
    void Break(bool wrapped) {
        Finish();
        lines_.emplace_back();
        x_ = 0;
        // Only a wrapped line drops its leading spaces; after a newline in the text they are kept
        // as indentation.
        atWrap_ = wrapped;
    }
    std::vector<Text::Line> Done() {
        Finish();
        float y = 0;
        for (auto& l : lines_) {
            l.y = y;
            y += l.height;
        }
        // Gives the lines away, so the builder is finished after this call.
        return std::move(lines_);
    }

private:
    void Put(std::string_view s, const RichTextRun& run, float w) {
        if (s.empty()) return;
        atWrap_ = false;
        Text::Line& line = lines_.back();
        if (!line.segments.empty()) {
            Text::Segment& last = line.segments.back();
            // Neighbouring pieces of one style become a single segment, which Paint then draws
            // with one call.
            if (last.color == run.color && last.size == run.size && last.bold == run.bold) {
                last.text.append(s);
                last.width += w;
                x_ += w;
                return;
            }
        }
        line.segments.push_back({std::string(s), run.color, run.size, run.bold, x_, w});
        x_ += w;
    }
    void Finish() {
        Text::Line& line = lines_.back();
        // Trailing spaces do not count for alignment.
        float width = 0;
        // Measures up to the last character that is not a space: "ab" followed by two spaces
        // counts as wide as "ab". Segments of spaces alone do not extend the width, but count once
        // a later segment has visible text, since its x lies after them.
        for (auto& seg : line.segments) {
            const std::size_t end = seg.text.find_last_not_of(' ');
            const float trimmed = end == std::string::npos ? 0.0f
                                  : (end + 1 == seg.text.size() ? seg.width
                                     : fonts_.Measure(seg.bold, seg.size, std::string_view(seg.text).substr(0, end + 1)).x);
            if (end != std::string::npos) width = seg.x + trimmed;
        }
        line.width = width;
        // The base font sets a minimum, so an empty line keeps its height and small runs do not
        // pull lines together; larger runs raise it.
        line.height = baseHeight_ * spacing_;
        line.ascent = baseAscent_;
        for (auto& seg : line.segments) {
            line.height = std::max(line.height, fonts_.LineHeight(seg.bold, seg.size) * spacing_);
            line.ascent = std::max(line.ascent, fonts_.Ascent(seg.bold, seg.size));
        }
    }

    const FontLibrary& fonts_;
    float maxWidth_, baseHeight_, baseAscent_, spacing_;
    std::vector<Text::Line> lines_;
    float x_ = 0;
    bool atWrap_ = false;
};

}  // namespace

std::vector<Text::Line> Text::LayoutLines(const FontLibrary& f, float maxWidth, float scale) const {
    const float size = fontSize * scale;
    std::vector<RichTextRun> runs;
    if (richText) runs = RichText::Parse(text, color, fontSize, bold);
    else runs.push_back({text, color, fontSize, bold});
    // Parsing uses the unscaled fontSize, so this is the one place where the scale reaches the
    // runs.
    for (auto& r : runs) r.size *= scale;  // explicit <size=N> tags shrink along with the base size
    LineBuilder b(f, maxWidth, f.LineHeight(bold, size), f.Ascent(bold, size), lineSpacing);
    for (const RichTextRun& run : runs) {
        std::string_view s = run.text;
        std::size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                b.Break(false);
                ++i;
                continue;
            }
            const bool space = s[i] == ' ';
            std::size_t j = i;
            while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space) ++j;
            // Each piece is wholly spaces or wholly other characters, so a line can wrap only
            // between pieces.
            if (space) b.Spaces(s.substr(i, j - i), run);
            else b.Word(s.substr(i, j - i), run);
            i = j;
        }
    }
    return b.Done();
}

// The width comes from a layout without wrapping, the height from one wrapped at the current box
// width, so the height is right only once that width is set. Without a UiSystem there are no fonts
// to measure with, and both are -1.
Vector2 Text::PreferredSize() const {
    UiSystem* ui = UiSystem::Current();
    if (!ui) return {-1, -1};
    float w = 0, h = 0;
    for (const Line& l : LayoutLines(ui->fonts(), 0)) w = std::max(w, l.width);
    const RectTransform* rt = rectTransform();
    const float boxWidth = rt ? rt->rect().width : 0;
    for (const Line& l : LayoutLines(ui->fonts(), wrap ? boxWidth : 0)) h = l.y + l.height;
    // Rounded up, so a box of this size is not a fraction too narrow for its text.
    return {std::ceil(w), std::ceil(h)};
}

void Text::Paint(UiPainter& p, float alpha) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    const UiPainter::Frame f = p.FrameOf(*rt);
    const UiRect box = rt->rect();
    FontLibrary& fonts = p.fonts();
    float scale = 1.0f;
    std::vector<Line> lines = LayoutLines(fonts, wrap ? box.width : 0);
    auto fits = [&](const std::vector<Line>& ls) {
        float w = 0;
        for (auto& l : ls) w = std::max(w, l.width);
        return w <= box.width + 0.5f && (ls.empty() || ls.back().y + ls.back().height <= box.height + 0.5f);
    };
    if (bestFit && !fits(lines) && fontSize > 0) {
        // Halves the range eight times, keeping lo at the largest scale found to fit. With
        // fontSize 40 and minSize 10 it starts at 0.25 to 1 and tries 0.625, a size of 25. If
        // nothing fits, lo stays at the minimum and the text overflows.
        float lo = std::min(1.0f, minSize / fontSize), hi = 1.0f;
        for (int i = 0; i < 8; ++i) {
            const float mid = (lo + hi) * 0.5f;
            if (fits(LayoutLines(fonts, wrap ? box.width : 0, mid))) lo = mid;
            else hi = mid;
        }
        scale = lo;
        lines = LayoutLines(fonts, wrap ? box.width : 0, scale);
    }
    const Vector2 frac = AnchorFraction(alignment);
    const float total = lines.empty() ? 0.0f : lines.back().y + lines.back().height;
    // A box 100 high with 40 of text and a fraction of 0.5 starts at 30; text taller than the box
    // gives a negative start and spills over.
    const float y0 = (box.height - total) * frac.y;
    const float ppu = f.pixelsPerUnit;
    const int start = p.BeginShape();
    ImDrawList* dl = p.drawList();
    auto drawAll = [&](ImVec2 offset, const Color* override) {
        for (const Line& line : lines) {
            const float x0 = (box.width - line.width) * frac.x;
            for (const Segment& seg : line.segments) {
                const float px = seg.size * ppu;
                ImFont* font = fonts.Get(seg.bold, px);
                // Puts the segments of a line on one baseline: with a line ascent of 30, a segment
                // whose ascent is 20 starts 10 lower.
                const float top = y0 + line.y + line.ascent - fonts.Ascent(seg.bold, seg.size);
                // Rounded to whole pixels after the offset is added, so glyphs are not blurred by
                // sampling between pixels.
                const ImVec2 pos{std::round(f.min.x + (x0 + seg.x) * ppu + offset.x),
                                 std::round(f.min.y + top * ppu + offset.y)};
                const Color c = PaintColor(override ? *override : seg.color, alpha);
                dl->PushTextureID(font->ContainerAtlas->TexID);  // each page of sizes has its own texture
                dl->AddText(font, px, pos, UiPainter::ToU32(c), seg.text.data(), seg.text.data() + seg.text.size());
                dl->PopTextureID();
            }
        }
    };
    // The y offset is negated because ImGui's y axis points down, so a positive shadowOffset.y
    // moves the shadow up. Shadow and outline are drawn before the text, which must end up on top.
    if (shadowColor.a > 0) drawAll({shadowOffset.x * ppu, -shadowOffset.y * ppu}, &shadowColor);
    if (outlineColor.a > 0 && outlineWidth > 0) {
        const float w = outlineWidth * ppu;
        // The outline is the text repeated around a circle; above 3 pixels, eight copies would
        // stand too far apart, so 16 are drawn.
        const int steps = w > 3 ? 16 : 8;
        for (int i = 0; i < steps; ++i) {
            const float t = 6.2831853f * static_cast<float>(i) / steps;
            drawAll({std::cos(t) * w, std::sin(t) * w}, &outlineColor);
        }
    }
    drawAll({0, 0}, nullptr);
    p.EndShape(start, f);
}

}  // namespace engine
