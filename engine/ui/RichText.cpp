/*
 * Splits marked-up label text into runs of one style each. Parse scans for '<' and asks ReadTag
 * whether a known tag starts there; the plain text before a tag goes through Append in the style
 * in force. A stack of saved styles lets an end tag bring back what applied before its opening
 * tag. Strip runs the same parse and keeps only the text, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

struct Style {
    Color color;
    float size;
    bool bold;
};

enum class TagKind { Color, Size, Bold };

struct Tag {
    TagKind kind;
    bool closing = false;
    Style applied{};  ///< for opening tags: the style after the tag
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Removes one matching pair of quotes; a lone or mismatched quote stays in the value, which then
// fails to parse.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

/// Reads the tag at text[0] == '<'; returns its length, or 0 when it is not one of ours.
std::size_t ReadTag(std::string_view text, const Style& current, Tag& tag) {
    const std::size_t close = text.find('>');
    if (close == std::string_view::npos) return 0;
    std::string_view body = text.substr(1, close - 1);
    if (body.empty()) return 0;
    tag.closing = body.front() == '/';
    if (tag.closing) body.remove_prefix(1);
    const std::size_t eq = body.find('=');
    // Without '=' the length is npos, so the whole body is the name. Names match exactly,
    // including case and spaces.
    const std::string_view name = body.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : Unquote(body.substr(eq + 1));
    if (tag.closing && eq != std::string_view::npos) return 0;
    // From here on the tag may be partly filled when 0 is returned, so the caller must check the
    // length before reading it.
    tag.applied = current;
    if (name == "b") {
        if (eq != std::string_view::npos) return 0;
        tag.kind = TagKind::Bold;
        tag.applied.bold = true;
    } else if (name == "color") {
        tag.kind = TagKind::Color;
        if (!tag.closing && !RichText::ParseColor(value, tag.applied.color)) return 0;
    } else if (name == "size") {
        tag.kind = TagKind::Size;
        if (!tag.closing) {
            const bool percent = !value.empty() && value.back() == '%';
            const std::string_view digits = percent ? value.substr(0, value.size() - 1) : value;
            float v = 0;
#ifdef __EMSCRIPTEN__
            // This C++ library reads no floats with from_chars; a page's C locale always writes ".".
            const std::string number(digits);
            char* stop = nullptr;
            v = number.empty() ? 0.0f : std::strtof(number.c_str(), &stop);
            if (number.empty() || stop != number.c_str() + number.size() || v <= 0) return 0;
#else
            const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
            // The number must use up the whole value: 12px stops at the p and is refused, as are
            // an empty value, zero and negatives.
            if (ec != std::errc() || ptr != digits.data() + digits.size() || v <= 0) return 0;
#endif
            // A percentage refers to the enclosing size, so nesting multiplies: 50% inside 50% of
            // 40 gives 10.
            tag.applied.size = percent ? current.size * v / 100.0f : v;
        }
    } else {
        return 0;
    }
    return close + 1;
}

// Empty text adds no run, and text in the same style as the last run joins it, so a<b></b>c comes
// out as the single run "ac".
void Append(std::vector<RichTextRun>& runs, std::string_view text, const Style& s) {
    if (text.empty()) return;
    if (!runs.empty()) {
        RichTextRun& last = runs.back();
        if (last.color == s.color && last.size == s.size && last.bold == s.bold) {
            last.text.append(text);
            return;
        }
    }
    runs.push_back({std::string(text), s.color, s.size, s.bold});
}

}  // namespace

bool RichText::ParseColor(std::string_view v, Color& out) {
    static const std::pair<const char*, Color> names[] = {
        {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}}, {"red", {1, 0, 0, 1}}, {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}}, {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.65f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}};
    for (const auto& [n, c] : names)
        if (v == n) { out = c; return true; }
    // Seven characters are '#' and three digit pairs, nine add a pair for alpha.
    if (v.empty() || v.front() != '#' || (v.size() != 7 && v.size() != 9)) return false;
    float ch[4] = {1, 1, 1, 1};
    // With six digits i takes 0, 2 and 4, filling red, green and blue while alpha keeps its 1.
    // #FF8000 gives 1, 128/255 and 0. The result is written only after every digit has passed, so
    // a bad value leaves out untouched.
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        const int hi = HexDigit(v[i + 1]), lo = HexDigit(v[i + 2]);
        if (hi < 0 || lo < 0) return false;
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

std::vector<RichTextRun> RichText::Parse(std::string_view text, const Color& color, float size, bool bold) {
    std::vector<RichTextRun> runs;
    std::vector<std::pair<TagKind, Style>> stack;  // open tags and the style before each
    Style style{color, size, bold};
    std::size_t plainStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        Tag tag{};
        const std::size_t len = ReadTag(text.substr(i), style, tag);
        // The '<' stays in the pending plain text, and the scan goes on with the next character,
        // so a real tag may still start before the next '>'.
        if (len == 0) continue;
        if (tag.closing) {
            // Closes the innermost open tag of its kind; the tags opened inside it close too.
            auto it = stack.rbegin();
            while (it != stack.rend() && it->first != tag.kind) ++it;
            if (it == stack.rend()) continue;  // nothing to close: shown as typed
            Append(runs, text.substr(plainStart, i - plainStart), style);
            // Copied before the erase, which destroys the entry. The reverse iterator's
            // next(it).base() points at that same entry, so it goes along with those above it: in
            // <b><size=20>x</b>y the y loses both bold and size.
            style = it->second;
            stack.erase(std::next(it).base(), stack.end());
        } else {
            Append(runs, text.substr(plainStart, i - plainStart), style);
            stack.emplace_back(tag.kind, style);
            style = tag.applied;
        }
        // The loop's own ++i adds the last step: a three-character tag at 5 leaves i at 7, and
        // plain text resumes at 8.
        i += len - 1;
        plainStart = i + 1;
    }
    // After a tag at the very end plainStart equals the length, which substr allows, and Append
    // drops the empty piece.
    Append(runs, text.substr(plainStart), style);
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    // Whether a tag is accepted does not depend on the current style, so these starting values do
    // not affect the text.
    for (const auto& r : Parse(text, {}, 1, false)) out += r.text;
    return out;
}

}  // namespace engine
