#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kitrace {

/// Reads as much of a stored JSON text as is sound. A save cut short (a full disk, a killed
/// process, a hand edit) or with a few bad bytes still holds its other members; those are kept,
/// and each damaged member is dropped whole. Nesting deeper than kMaxDepth is damage too: no
/// stored text can make the reader recurse or build a value of unbounded depth.
class JsonSalvage {
public:
    static constexpr int kMaxDepth = 32;  ///< levels of arrays and objects, the outer one counted

    struct Result {
        nlohmann::ordered_json value;  ///< the whole value, or for a damaged object its sound members
        bool complete = false;         ///< the text was valid JSON from start to end, within kMaxDepth
        bool isObject = false;         ///< the text is (or began as) a JSON object
        std::string error;             ///< the first problem, when not complete
    };

    static Result Parse(const std::string& text);
    /// As Parse, for an object whose members are known: after damage, reading resumes only at
    /// one of these keys, so a member of a nested object is never taken for an outer one.
    static Result ParseWithKeys(const std::string& text, const std::vector<std::string>& keys);
};

}  // namespace kitrace
