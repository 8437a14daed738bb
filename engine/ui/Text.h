#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class FontLibrary;

/// A label in the round screen font, with the rich-text subset of RichText, word wrap,
/// alignment and an optional outline and drop shadow. Sizes are canvas units.
class Text : public Graphic {
public:
    void Awake() override;

    std::string text;
    float fontSize = 48;
    bool bold = true;
    bool richText = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;              ///< wrap at the box width; else lines run past it
    float lineSpacing = 1.0f;      ///< multiple of the line height
    bool bestFit = false;          ///< shrink (down to minSize) until the text fits the box
    float minSize = 20;
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;        ///< canvas units
    Color shadowColor{0, 0, 0, 0};
    Vector2 shadowOffset{0, -6};   ///< canvas units

    void Paint(UiPainter& painter, float alpha) override;
    /// Width of the longest unwrapped line, height of the lines wrapped at the current width.
    Vector2 PreferredSize() const override;

    /// One laid-out stretch of a line, in canvas units from the box's top-left corner.
    struct Segment {
        std::string text;
        Color color;
        float size = 0;
        bool bold = false;
        float x = 0, width = 0;
    };
    struct Line {
        std::vector<Segment> segments;
        float width = 0, height = 0, ascent = 0, y = 0;
    };
    /// Lines for a box width (<= 0: no wrapping), with the size scaled by `scale`.
    std::vector<Line> LayoutLines(const FontLibrary& fonts, float maxWidth, float scale = 1.0f) const;
};

}  // namespace engine
