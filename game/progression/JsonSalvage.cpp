#include "game/progression/JsonSalvage.h"

#include <vector>

namespace kitrace {

namespace {

using ojson = nlohmann::ordered_json;

/// Builds the value event by event and remembers which top-level members were finished, so a
/// member cut in half by the damage is dropped rather than kept half-read.
class SalvageBuilder {
public:
    ojson root;
    bool failed = false;
    std::string error;
    std::vector<std::string> finished;  ///< top-level keys whose value was read in full

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(ojson::number_integer_t v) { return Add(v); }
    bool number_unsigned(ojson::number_unsigned_t v) { return Add(v); }
    bool number_float(ojson::number_float_t v, const ojson::string_t&) { return Add(v); }
    bool string(ojson::string_t& v) { return Add(v); }
    bool binary(ojson::binary_t& v) { return Add(ojson::binary(v)); }
    bool start_object(std::size_t) { return Open(ojson::object()); }
    bool start_array(std::size_t) { return Open(ojson::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(ojson::string_t& k) {
        keys_.back() = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const ojson::exception& e) {
        failed = true;
        error = e.what();
        return false;
    }

private:
    std::vector<ojson*> stack_;
    std::vector<std::string> keys_;  ///< the current key of each open object (empty for arrays)

    ojson* Place(ojson value) {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        ojson& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        ojson& slot = top[keys_.back()];
        slot = std::move(value);
        return &slot;
    }
    void NoteFinished() {
        if (stack_.size() == 1 && stack_.front()->is_object()) finished.push_back(keys_.front());
    }
    bool Add(ojson value) {
        Place(std::move(value));
        NoteFinished();
        return true;
    }
    bool Open(ojson container) {
        stack_.push_back(Place(std::move(container)));
        keys_.emplace_back();
        return true;
    }
    bool Close() {
        stack_.pop_back();
        keys_.pop_back();
        NoteFinished();
        return true;
    }
};

}  // namespace

JsonSalvage::Result JsonSalvage::Parse(const std::string& text) {
    SalvageBuilder b;
    Result r;
    const bool ok = ojson::sax_parse(text, &b) && !b.failed;
    r.complete = ok;
    r.isObject = b.root.is_object();
    if (ok) {
        r.value = std::move(b.root);
        return r;
    }
    r.error = b.error.empty() ? "the text is not JSON" : b.error;
    if (r.isObject) {
        r.value = ojson::object();
        for (const std::string& k : b.finished)
            if (b.root.contains(k)) r.value[k] = b.root[k];
    }
    return r;
}

}  // namespace kitrace
