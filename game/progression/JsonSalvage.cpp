#include "game/progression/JsonSalvage.h"

#include <optional>

namespace kitrace {

namespace {

using ojson = nlohmann::ordered_json;

constexpr std::size_t npos = std::string::npos;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsPlainChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '+' || c == '.';
}

/// One `"key": value` of the outer object, by byte ranges of the text.
struct Member {
    std::size_t keyBegin, keyEnd, valueBegin, valueEnd;
    std::size_t next;  ///< just past the ',' or '}' that ends the member
    bool last;         ///< it ended with '}'
};

/// Finds where tokens and values end without building anything, so nesting is measured before
/// a parser sees the text. A budget of steps keeps the search for sound members linear on a
/// text that is damaged all over.
class Scanner {
public:
    explicit Scanner(const std::string& text) : t_(text), budget_(64 * text.size() + 65536) {}

    std::string error;  ///< why the last scan failed

    bool Exhausted() const { return budget_ == 0; }

    std::size_t SkipSpace(std::size_t p) const {
        while (p < t_.size() && IsSpace(t_[p])) ++p;
        return p;
    }

    /// Past the closing quote of the string that opens at p.
    std::size_t StringEnd(std::size_t p) {
        for (++p; p < t_.size(); ++p) {
            if (!Spend()) return npos;
            if (t_[p] == '\\') ++p;
            else if (t_[p] == '"') return p + 1;
        }
        return Fail("the text is cut short inside a string", t_.size());
    }

    /// Past the value that starts at p, which may hold at most `depthLeft` levels of nesting. A
    /// plain value (number, literal) ends at a separator; whether it is sound is the parser's call.
    std::size_t ValueEnd(std::size_t p, int depthLeft) {
        if (p >= t_.size()) return Fail("the text is cut short before a value", p);
        const char c = t_[p];
        if (c == '"') return StringEnd(p);
        if (c == '[' || c == '{') {
            int depth = 0;
            for (; p < t_.size(); ++p) {
                if (!Spend()) return npos;
                const char ch = t_[p];
                if (ch == '"') {
                    const std::size_t end = StringEnd(p);
                    if (end == npos) return npos;
                    p = end - 1;
                } else if (ch == '[' || ch == '{') {
                    if (++depth > depthLeft)
                        return Fail("nesting deeper than " + std::to_string(JsonSalvage::kMaxDepth) + " levels", p);
                } else if ((ch == ']' || ch == '}') && --depth == 0) {
                    return p + 1;
                }
            }
            return Fail("the text is cut short inside a list or object", t_.size());
        }
        // Numbers and literals: a byte that can be in neither ends it (and the member, unless it
        // is a separator), so a bad byte there does not swallow the members after it.
        const std::size_t start = p;
        while (p < t_.size() && IsPlainChar(t_[p])) {
            if (!Spend()) return npos;
            ++p;
        }
        if (p == start) return Fail("a value is missing", p);
        return p;
    }

    /// The member whose key opens at p, followed by its ',' or '}'. A value cut short by the end
    /// of the text has no separator after it and is refused: "coins":12 may be the start of 1234.
    /// With `keys`, only a member under one of them is taken.
    std::optional<Member> MemberAt(std::size_t p, int depthLeft, const std::vector<std::string>* keys = nullptr) {
        Member m{};
        m.keyBegin = p;
        if (p >= t_.size() || t_[p] != '"') return Miss("expected a key", p);
        m.keyEnd = StringEnd(p);
        if (m.keyEnd == npos) return std::nullopt;
        if (keys && !IsOneOf(m.keyBegin + 1, m.keyEnd - 1, *keys)) return Miss("an unknown key", p);
        p = SkipSpace(m.keyEnd);
        if (p >= t_.size() || t_[p] != ':') return Miss("expected ':' after a key", p);
        m.valueBegin = SkipSpace(p + 1);
        m.valueEnd = ValueEnd(m.valueBegin, depthLeft);
        if (m.valueEnd == npos) return std::nullopt;
        p = SkipSpace(m.valueEnd);
        if (p >= t_.size()) return Miss("the text is cut short after a value", p);
        if (t_[p] != ',' && t_[p] != '}') return Miss("expected ',' or '}' after a value", p);
        m.next = p + 1;
        m.last = t_[p] == '}';
        return m;
    }

private:
    bool IsOneOf(std::size_t begin, std::size_t end, const std::vector<std::string>& keys) const {
        for (const std::string& k : keys)
            if (k.size() == end - begin && t_.compare(begin, k.size(), k) == 0) return true;
        return false;
    }
    bool Spend() {
        if (budget_ > 0) {
            --budget_;
            return true;
        }
        error = "the text is too damaged to read further";
        return false;
    }
    std::size_t Fail(const std::string& what, std::size_t at) {
        error = what + " at byte " + std::to_string(at);
        return npos;
    }
    std::nullopt_t Miss(const std::string& what, std::size_t at) {
        Fail(what, at);
        return std::nullopt;
    }

    const std::string& t_;
    std::size_t budget_;
};

std::string Excerpt(const std::string& text, std::size_t begin, std::size_t end) {
    constexpr std::size_t kMax = 40;
    return end - begin <= kMax ? text.substr(begin, end - begin) : text.substr(begin, kMax) + "...";
}

/// Reads a whole text that is not an object (or not JSON at all): all of it or nothing.
void ReadWhole(const std::string& text, Scanner& scan, std::size_t p, JsonSalvage::Result& r) {
    const std::size_t end = scan.ValueEnd(p, JsonSalvage::kMaxDepth);
    if (end == npos) {
        r.error = scan.error;
        return;
    }
    if (scan.SkipSpace(end) != text.size()) {
        r.error = "text after the end of the value at byte " + std::to_string(scan.SkipSpace(end));
        return;
    }
    try {
        r.value = ojson::parse(text);  // within kMaxDepth now, so the parser's work is bounded
        r.complete = true;
    } catch (const ojson::exception& e) {
        r.error = e.what();
    }
}

/// Reads the members of a text that opens as an object, around any damage in it.
class ObjectSalvage {
public:
    ObjectSalvage(const std::string& text, const std::vector<std::string>& keys, Scanner& scan, JsonSalvage::Result& r)
        : t_(text), keys_(keys), scan_(scan), r_(r) {}

    /// From p, just past the opening brace; true when nothing was damaged.
    bool Run(std::size_t p) {
        p = scan_.SkipSpace(p);
        std::optional<Member> m;
        bool ended = false;  // a '}' closed the object just before p
        if (p < t_.size() && t_[p] == '}') {
            ended = true;
            ++p;
        } else {
            m = Next(p);
        }
        for (;;) {
            while (m) {
                if (!Take(*m)) {
                    m = Resync(m->keyBegin);
                    continue;
                }
                if (m->last) {
                    ended = true;
                    p = m->next;
                    break;
                }
                m = Next(scan_.SkipSpace(m->next));
            }
            if (!ended) break;  // damage with no sound member after it
            // A stray '}' ends the object early: the members after it are still read.
            const std::size_t rest = scan_.SkipSpace(p);
            if (rest >= t_.size()) break;
            Note("text after the end of the object at byte " + std::to_string(rest));
            ended = false;
            m = Resync(rest - 1);
        }
        return !damaged_;
    }

private:
    void Note(const std::string& what) {
        if (!damaged_) r_.error = what;
        damaged_ = true;
    }
    /// The member at p, else the next sound one after the damage there.
    std::optional<Member> Next(std::size_t p) {
        std::optional<Member> m = scan_.MemberAt(p, JsonSalvage::kMaxDepth - 1);
        if (m) return m;
        Note(scan_.error);
        return Resync(p);
    }
    /// Any quote after the damage may open the next sound member's key, also one inside the
    /// damaged member's extent (a lost bracket swallows the members after it).
    std::optional<Member> Resync(std::size_t from) {
        std::optional<Member> m;
        for (std::size_t q = t_.find('"', from + 1); q != npos && !m && !scan_.Exhausted(); q = t_.find('"', q + 1))
            m = scan_.MemberAt(q, JsonSalvage::kMaxDepth - 1, keys_.empty() ? nullptr : &keys_);
        return m;
    }
    /// Parses the member into the result; false (noted) when its key or value is not sound JSON.
    bool Take(const Member& m) {
        try {
            const ojson key = ojson::parse(t_.begin() + m.keyBegin, t_.begin() + m.keyEnd);
            ojson value = ojson::parse(t_.begin() + m.valueBegin, t_.begin() + m.valueEnd);
            r_.value[key.get<std::string>()] = std::move(value);
            return true;
        } catch (const ojson::exception& e) {
            Note("member " + Excerpt(t_, m.keyBegin, m.keyEnd) + " at byte " + std::to_string(m.keyBegin) + ": " + e.what());
            return false;
        }
    }

    const std::string& t_;
    const std::vector<std::string>& keys_;
    Scanner& scan_;
    JsonSalvage::Result& r_;
    bool damaged_ = false;
};

}  // namespace

JsonSalvage::Result JsonSalvage::Parse(const std::string& text) { return ParseWithKeys(text, {}); }

JsonSalvage::Result JsonSalvage::ParseWithKeys(const std::string& text, const std::vector<std::string>& keys) {
    Result r;
    Scanner scan(text);
    const std::size_t p = scan.SkipSpace(0);
    if (p >= text.size() || text[p] != '{') {
        ReadWhole(text, scan, p, r);
        return r;
    }
    r.isObject = true;
    r.value = ojson::object();
    r.complete = ObjectSalvage(text, keys, scan, r).Run(p + 1);
    return r;
}

}  // namespace kitrace
