#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace kitrace {

/// Reads as much of a stored JSON text as is sound. A save cut short (a full disk, a killed
/// process, a hand edit) still holds every member written before the damage; those are kept.
class JsonSalvage {
public:
    struct Result {
        nlohmann::ordered_json value;  ///< the whole value, or for a broken object its complete members
        bool complete = false;         ///< the text was valid JSON from start to end
        bool isObject = false;         ///< the text is (or began as) a JSON object
        std::string error;             ///< the parse error, when not complete
    };

    static Result Parse(const std::string& text);
};

}  // namespace kitrace
