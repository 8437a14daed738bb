#include "game/modes/UserLocation.h"

#include <cstdint>

namespace kitrace {

namespace {

/// Length of the UTF-8 sequence starting at s[i] and its code point; 0 when it is malformed.
std::size_t DecodeUtf8(const std::string& s, std::size_t i, std::uint32_t& cp) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    if (c < 0x80) { cp = c; return 1; }
    if ((c & 0xE0) == 0xC0) { n = 2; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { n = 3; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { n = 4; cp = c & 0x07; }
    else return 0;
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;  // overlong or not a character
    return n;
}

bool IsMarkup(std::uint32_t cp) {
    // Tags of the labels' rich text, the text placeholders, and escapes.
    return cp == '<' || cp == '>' || cp == '{' || cp == '}' || cp == '\\' || cp == '&' || cp == '"';
}

bool IsControl(std::uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
           (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) ||
           cp == 0xFEFF;
}

}  // namespace

std::string UserLocation::CleanPlaceName(const std::string& name) {
    std::string out;
    std::size_t characters = 0;
    bool pendingSpace = false;
    for (std::size_t i = 0; i < name.size();) {
        std::uint32_t cp = 0;
        const std::size_t n = DecodeUtf8(name, i, cp);
        if (n == 0) {  // a stray byte: dropped, the rest is still read
            ++i;
            continue;
        }
        const std::size_t at = i;
        i += n;
        if (cp == ' ' || cp == '\t' || cp == 0xA0) {
            pendingSpace = !out.empty();
            continue;
        }
        if (IsMarkup(cp) || IsControl(cp)) continue;
        const std::size_t needed = pendingSpace ? 2 : 1;
        if (characters + needed > kMaxNameCharacters) break;
        if (pendingSpace) {
            out += ' ';
            ++characters;
        }
        pendingSpace = false;
        out.append(name, at, n);
        ++characters;
    }
    return out;
}

}  // namespace kitrace
