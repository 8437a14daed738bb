#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine {

/// One stretch of text with a single style.
struct RichTextRun {
    std::string text;
    Color color;
    float size = 0;
    bool bold = false;
    friend bool operator==(const RichTextRun&, const RichTextRun&) = default;
};

/// The rich-text subset of labels: <color=#RRGGBB> or #RRGGBBAA (or a few colour names),
/// <size=N> (canvas units) or <size=N%>, and <b>, each closed by its end tag. Tags nest;
/// a tag left open applies to the end of the text. Anything that is not a well-formed tag
/// of this set, or an end tag with nothing to close, is shown as typed.
class RichText {
public:
    static std::vector<RichTextRun> Parse(std::string_view text, const Color& color, float size, bool bold);
    /// The text without its tags (what Parse would show, joined).
    static std::string Strip(std::string_view text);
    /// "#RRGGBB", "#RRGGBBAA" or a colour name; false when it is none of these.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace engine
