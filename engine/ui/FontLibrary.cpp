/*
 * Rasterises the screens' two font faces at the sizes asked for and measures text against one
 * fixed size per face. Get and Measure record missing sizes and characters and answer at once with
 * what exists; Rebuild then turns those records into atlas pages and refreshes the console's own
 * atlas. A new size adds a page, while a new character discards the pages and makes them again, so
 * font pointers must not be kept across a rebuild.
 */
#include "engine/ui/FontLibrary.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kMetricsSize = 64;
// Larger requests are clamped to this before snapping, so they share one raster size and are drawn
// scaled.
constexpr float kMaxRasterSize = 160;
std::string gRegularOverride, gBoldOverride;

// A file that cannot be opened gives an empty buffer, which the callers treat as having no font.
std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Always in the atlas: ASCII and Latin-1. Every other character joins when a text that is
// measured (every drawn text is) first uses it, so a size costs ~190 glyphs, not ~700.
constexpr ImWchar kBaseFirst = 0x0020, kBaseLast = 0x00FF;

/// The code points of UTF-8 text above the base range (malformed bytes are skipped).
template <class F> void ForEachExtraCodepoint(std::string_view text, F f) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) { ++i; continue; }
        // The lead byte gives the sequence length; a stray continuation byte counts as length 1
        // and is stepped over.
        const int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (len == 1 || i + len > text.size()) { ++i; continue; }
        // The mask keeps the lead byte's payload bits and each later byte adds six. For E2 82 AC:
        // 2, then 0x82, then 0x20AC.
        unsigned cp = c & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += static_cast<std::size_t>(len);
        if (cp > kBaseLast && cp <= 0xFFFF) f(static_cast<ImWchar>(cp));  // ImGui's glyphs are 16-bit here
    }
}
}  // namespace

std::shared_ptr<const std::vector<ImWchar>> FontLibrary::GlyphRanges() const {
    auto ranges = std::make_shared<std::vector<ImWchar>>();
    ranges->push_back(kBaseFirst);
    ranges->push_back(kBaseLast);
    // The set is sorted, so neighbouring characters merge into one range. With 0x100, 0x101 and
    // 0x20AC the list becomes 0x20-0x101, 0x20AC-0x20AC.
    for (ImWchar cp : extraGlyphs_) {
        if (ranges->back() + 1 == cp) ranges->back() = cp;
        else ranges->push_back(cp), ranges->push_back(cp);
    }
    // ImGui reads pairs until it meets a zero.
    ranges->push_back(0);
    return ranges;
}

void FontLibrary::NoteText(std::string_view text) const {
    ForEachExtraCodepoint(text, [this](ImWchar cp) {
        // Only a character seen for the first time asks for a rebuild; repeated text costs a set
        // lookup.
        if (extraGlyphs_.insert(cp).second) glyphsWanted_ = true;
    });
}

// These are process-wide and read in the constructor, so a library that already exists does not
// notice a change.
void FontLibrary::SetFontFiles(std::string regular, std::string bold) {
    gRegularOverride = std::move(regular);
    gBoldOverride = std::move(bold);
}

std::string FontLibrary::FindSystemFont(const std::string& fileName) {
    namespace fs = std::filesystem;
    std::vector<fs::path> roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME")) roots.emplace_back(fs::path(home) / ".local/share/fonts");
    for (const auto& root : roots) {
        std::error_code ec;
        // The error_code overloads keep a missing or unreadable folder from throwing.
        if (!fs::is_directory(root, ec)) continue;
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
             it != end; it.increment(ec)) {
            if (ec) break;
            if (it->path().filename() == fileName) return it->path().string();
        }
    }
    return {};
}

FontLibrary::FontLibrary(ImFontAtlas* atlas) : atlas_(atlas) {
    // The first source that answers wins: the override, a non-empty environment variable, then the
    // listed names in order. An empty string means none did.
    auto pick = [](const std::string& override, const char* envName, std::initializer_list<const char*> names) {
        if (!override.empty()) return override;
        if (const char* env = std::getenv(envName); env && *env) return std::string(env);
        for (const char* n : names)
            if (auto found = FindSystemFont(n); !found.empty()) return found;
        return std::string();
    };
    boldFile_ = pick(gBoldOverride, "KITRACE_UI_FONT_BOLD", {"Comfortaa-Bold.ttf", "DejaVuSans-Bold.ttf"});
    regularFile_ = pick(gRegularOverride, "KITRACE_UI_FONT", {"Comfortaa-Regular.ttf", "DejaVuSans.ttf"});
    boldData_ = ReadFile(boldFile_);
    regularData_ = ReadFile(regularFile_);
    if (boldData_.empty()) Log::Warning("No screen font found (looked for Comfortaa Bold, DejaVu Sans Bold); using the built-in one");
    // Without a regular face the bold one serves for both. If both are empty, AddPage uses ImGui's
    // built-in font.
    if (regularData_.empty()) regularData_ = boldData_, regularFile_ = boldFile_;
    // Built when first measured or drawn: a headless run whose screens nobody lays out never rasterises a glyph.
    wanted_ = {{true, kMetricsSize}, {false, kMetricsSize}};
}

void FontLibrary::EnsureBuilt() const {
    if (!metrics_[0]) const_cast<FontLibrary*>(this)->Rebuild();
}

std::vector<std::pair<unsigned, ImFontAtlas*>> FontLibrary::Atlases() const {
    std::vector<std::pair<unsigned, ImFontAtlas*>> out;
    // Serial 0 means the console's atlas has not been built yet, so there is nothing to upload.
    if (consoleSerial_) out.emplace_back(consoleSerial_, atlas_);
    for (const Page& p : pages_) out.emplace_back(p.serial, p.atlas.get());
    return out;
}

float FontLibrary::QuantizeSize(float px) {
    px = std::clamp(px, 6.0f, kMaxRasterSize);
    if (px <= 20) return std::round(px);
    // Above 20 pixels the sizes go up in steps of about 6%: 31 and 32 both land on step 8, 20 *
    // 1.06^8 = 31.9, and give 32.
    const float step = std::log(1.06f);
    return std::round(20.0f * std::exp(std::round(std::log(px / 20.0f) / step) * step));
}

ImFont* FontLibrary::Get(bool bold, float pixelSize) {
    EnsureBuilt();
    const int q = static_cast<int>(QuantizeSize(pixelSize));
    const auto key = std::make_pair(bold, q);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (!sizes_.contains(key)) wanted_.insert(key);
    // Nearest size of the same face meanwhile (prefer a larger one: scaling down looks better).
    ImFont* best = metrics_[bold ? 1 : 0];
    int bestDiff = 1 << 30;
    for (auto& [k, f] : fonts_) {
        if (k.first != bold) continue;
        // Being too small costs double. For 40, a 34 costs 12 and a 51 costs 11, so the 51 is
        // chosen.
        const int diff = k.second >= q ? k.second - q : (q - k.second) * 2;
        if (diff < bestDiff) bestDiff = diff, best = f;
    }
    return best;
}

Vector2 FontLibrary::Measure(bool bold, float size, std::string_view text) const {
    EnsureBuilt();
    NoteText(text);
    const ImFont* f = metrics_[bold ? 1 : 0];
    // Empty text has no width but keeps a height of size, so an empty line still takes up room.
    if (!f || text.empty()) return {0, size * (f ? f->FontSize / f->FontSize : 1.0f)};
    // The end pointer is passed because a string_view need not end in a zero; the wrap width of 0
    // turns wrapping off.
    const ImVec2 s = f->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    return {s.x, s.y};
}

float FontLibrary::Ascent(bool bold, float size) const {
    EnsureBuilt();
    const ImFont* f = metrics_[bold ? 1 : 0];
    return f ? f->Ascent * size / f->FontSize : size * 0.8f;
}

float FontLibrary::LineHeight(bool bold, float size) const {
    EnsureBuilt();
    const ImFont* f = metrics_[bold ? 1 : 0];
    // ImGui's descent is negative, so subtracting it adds the part below the baseline.
    return f ? (f->Ascent - f->Descent) * size / f->FontSize : size;
}

void FontLibrary::SetConsoleFontSize(float px) {
    px = std::round(std::clamp(px, 10.0f, 48.0f));
    // Compared after rounding, so tiny changes do not cost a new atlas. The build itself waits for
    // the next Rebuild.
    if (px != consoleSize_) {
        consoleSize_ = px;
        consoleStale_ = true;
    }
}

void FontLibrary::Rebuild() {
    if (glyphsWanted_ || pages_.empty()) {
        // New characters go into every size: the pages start over with all of them.
        glyphsWanted_ = false;
        ranges_ = GlyphRanges();
        for (auto& k : wanted_) sizes_.insert(k);
        // The fonts belong to the page atlases, so the pointer map is emptied along with them and
        // the metrics fonts are looked up again below.
        pages_.clear();
        fonts_.clear();
        AddPage(sizes_);
        // The console's font covers the same characters, so it is built again too.
        consoleStale_ = true;
    } else if (!wanted_.empty()) {
        std::set<std::pair<bool, int>> added;
        for (auto& k : wanted_)
            if (sizes_.insert(k).second) added.insert(k);
        if (!added.empty()) AddPage(added);
    }
    wanted_.clear();
    // The constructor puts this size of both faces into the wanted set, so the first rebuild
    // creates them and later ones keep them.
    metrics_[0] = fonts_[{false, kMetricsSize}];
    metrics_[1] = fonts_[{true, kMetricsSize}];
    // ImGui locks its atlas for the length of a frame; the console's font then waits for the next.
    if (consoleStale_ && !atlas_->Locked) BuildConsoleAtlas();
}

void FontLibrary::AddPage(const std::set<std::pair<bool, int>>& sizes) {
    const auto start = std::chrono::steady_clock::now();
    Page page;
    page.atlas = std::make_unique<ImFontAtlas>();
    page.ranges = ranges_;
    page.serial = nextSerial_++;
    ImFontAtlas& atlas = *page.atlas;
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;  // a page is as tall as its glyphs, no more
    for (const auto& [bold, px] : sizes) {
        std::vector<char>& data = bold ? boldData_ : regularData_;
        ImFont* f = nullptr;
        ImFontConfig cfg;
        // The file data is shared by all pages and stays with the library; an owning atlas would
        // free it.
        cfg.FontDataOwnedByAtlas = false;
        // Sub-pixel steps matter for small text only; large glyphs at twice their width were
        // most of the memory.
        cfg.OversampleH = px < 40 ? 2 : 1;
        cfg.OversampleV = 1;
        if (!data.empty())
            f = atlas.AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()), static_cast<float>(px), &cfg,
                                           page.ranges->data());
        else {
            cfg.SizePixels = static_cast<float>(px);
            f = atlas.AddFontDefault(&cfg);
        }
        fonts_[{bold, px}] = f;
    }
    if (!atlas.Build()) Log::Error("A screen font page could not be built ({} sizes)", sizes.size());
    Log::Debug("screen fonts: page {} with {} sizes, {} x {} texels, {:.1f} ms", page.serial, sizes.size(), atlas.TexWidth,
               atlas.TexHeight, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    // The atlas sits on the heap, so moving the page leaves the font pointers stored above valid.
    pages_.push_back(std::move(page));
}

void FontLibrary::BuildConsoleAtlas() {
    consoleStale_ = false;
    consoleRanges_ = ranges_ ? ranges_ : GlyphRanges();
    // This destroys the old console font, so consoleFont_ is replaced in both branches below.
    atlas_->Clear();
    ImFontConfig console;
    console.SizePixels = consoleSize_;
    const std::string dejavu = FindSystemFont("DejaVuSans.ttf");
    static std::vector<char> consoleData;  // read once per process; the atlas does not own it
    if (consoleData.empty() && !dejavu.empty()) consoleData = ReadFile(dejavu);
    if (!consoleData.empty()) {
        console.FontDataOwnedByAtlas = false;
        consoleFont_ = atlas_->AddFontFromMemoryTTF(consoleData.data(), static_cast<int>(consoleData.size()),
                                                    consoleSize_, &console, consoleRanges_->data());
    } else {
        consoleFont_ = atlas_->AddFontDefault(&console);
    }
    if (!atlas_->Build()) Log::Error("The console's font atlas could not be built");
    // A fresh serial tells the caller that the texture it holds for this atlas is out of date.
    consoleSerial_ = nextSerial_++;
}

}  // namespace engine
