#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <imgui.h>

#include "engine/core/MathUtil.h"

namespace engine {

/// The screens' fonts: the round bold face (Comfortaa Bold, else DejaVu Sans Bold) and its
/// regular face, rasterised at the pixel sizes actually drawn so text stays crisp. A size not
/// yet rasterised is drawn scaled from the nearest one and added at the next rebuild, which
/// only rasterises the new sizes into a page of their own (an atlas with its own texture); the
/// pages already made stay as they are. Only characters new to the game start the pages over.
/// ImGui's own atlas holds the debug console's font.
///
/// Measuring uses one fixed size per face and scales linearly, so layout works headless.
class FontLibrary {
public:
    explicit FontLibrary(ImFontAtlas* atlas);
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Overrides the font files (empty keeps the default search); set before the UI starts.
    static void SetFontFiles(std::string regular, std::string bold);
    /// Looks for a file name under /usr/share/fonts (and ~/.local/share/fonts).
    static std::string FindSystemFont(const std::string& fileName);

    /// The best font to draw `pixelSize` with; remembers the size for the next rebuild.
    ImFont* Get(bool bold, float pixelSize);
    /// Size of a single line of text at `size` (any unit: the result is in the same unit).
    Vector2 Measure(bool bold, float size, std::string_view text) const;
    float Ascent(bool bold, float size) const;
    float LineHeight(bool bold, float size) const;
    /// Font for the debug console's widgets.
    ImFont* ConsoleFont() const { EnsureBuilt(); return consoleFont_; }
    void SetConsoleFontSize(float px);

    bool NeedsRebuild() const { return PagesWanted() || consoleStale_; }
    /// Sizes or characters were asked for that no page has yet (a rebuild adds them even while
    /// ImGui's frame has its own atlas locked).
    bool PagesWanted() const { return !wanted_.empty() || glyphsWanted_; }
    /// Asks for the characters of a text (beyond ASCII and Latin-1) at the next rebuild; Measure does this.
    void NoteText(std::string_view text) const;
    /// Adds every size and character asked for on the CPU (a new page, or new pages for new
    /// characters) and the console's font when it changed and ImGui's atlas is not locked; the
    /// caller uploads the atlases it has no texture for (see Atlases).
    void Rebuild();
    /// ImGui's atlas and every page, each with a number that changes whenever it is built anew.
    std::vector<std::pair<unsigned, ImFontAtlas*>> Atlases() const;
    const std::string& boldFile() const { return boldFile_; }
    const std::string& regularFile() const { return regularFile_; }

    /// Raster sizes are snapped to a few steps so a tween of a font size does not add dozens.
    static float QuantizeSize(float pixelSize);

    /// Builds the atlas if it never was; must not run inside a paint (ImGui locks the atlas then).
    void EnsureBuilt() const;
    /// Whether the atlas was ever built.
    bool built() const { return metrics_[0] != nullptr; }

private:
    struct Page {
        std::unique_ptr<ImFontAtlas> atlas;
        std::shared_ptr<const std::vector<ImWchar>> ranges;  ///< the atlas reads them whenever it builds
        unsigned serial = 0;
    };
    std::shared_ptr<const std::vector<ImWchar>> GlyphRanges() const;
    void AddPage(const std::set<std::pair<bool, int>>& sizes);
    void BuildConsoleAtlas();

    ImFontAtlas* atlas_;  ///< ImGui's: the console's font
    std::string regularFile_, boldFile_;
    std::vector<char> regularData_, boldData_;
    std::map<std::pair<bool, int>, ImFont*> fonts_;  ///< (bold, pixel size) → font
    std::set<std::pair<bool, int>> sizes_;           ///< sizes in the pages
    std::vector<Page> pages_;
    std::shared_ptr<const std::vector<ImWchar>> ranges_, consoleRanges_;  ///< of the pages, of the console's atlas
    unsigned consoleSerial_ = 0, nextSerial_ = 1;
    bool consoleStale_ = true;
    std::set<std::pair<bool, int>> wanted_;          ///< sizes asked for since the last rebuild
    ImFont* metrics_[2] = {nullptr, nullptr};
    mutable std::set<ImWchar> extraGlyphs_;  ///< characters beyond the base range that texts used
    mutable bool glyphsWanted_ = false;      ///< some of them are not in the atlas yet
    ImFont* consoleFont_ = nullptr;
    float consoleSize_ = 16;
};

}  // namespace engine
