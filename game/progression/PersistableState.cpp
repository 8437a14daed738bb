#include "game/progression/PersistableState.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <functional>

#include "engine/core/Reflect.h"
#include "game/progression/JsonSalvage.h"

namespace kitrace {

namespace {

using ojson = nlohmann::ordered_json;

std::shared_ptr<PersistableState>& Current() {
    static std::shared_ptr<PersistableState> current;
    return current;
}

// ---- one value of the stored form: read returns false on a wrong type ----

bool ReadValue(int& out, const ojson& j) {
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) return false;
    } else if (!j.is_number_integer()) {
        return false;
    }
    const auto v = j.get<std::int64_t>();
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool ReadValue(std::string& out, const ojson& j) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

/// A member of an element object: missing or null keeps the default.
template <class V>
bool ReadMember(V& out, const ojson& element, const char* key) {
    const auto it = element.find(key);
    return it == element.end() || it->is_null() || ReadValue(out, *it);
}

bool ReadValue(VideoView& out, const ojson& j) {
    VideoView v;
    if (!j.is_object() || !ReadMember(v.videoId, j, "videoId") || !ReadMember(v.watchCount, j, "watchCount")) return false;
    out = std::move(v);
    return true;
}

bool ReadValue(RewardedVideoEvent& out, const ojson& j) {
    RewardedVideoEvent e;
    if (!j.is_object() || !ReadMember(e.placementId, j, "placementId") || !ReadMember(e.counter, j, "counter")) return false;
    out = std::move(e);
    return true;
}

template <class V>
bool ReadValue(std::vector<V>& out, const ojson& j) {
    if (!j.is_array()) return false;
    std::vector<V> tmp(j.size());
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!ReadValue(tmp[i], j[i])) return false;
    out = std::move(tmp);
    return true;
}

ojson WriteValue(int v) { return v; }
ojson WriteValue(const std::string& v) { return v; }
ojson WriteValue(const VideoView& v) {
    ojson j = ojson::object();
    j["videoId"] = v.videoId;
    j["watchCount"] = v.watchCount;
    return j;
}
ojson WriteValue(const RewardedVideoEvent& e) {
    ojson j = ojson::object();
    j["placementId"] = e.placementId;
    j["counter"] = e.counter;
    return j;
}
template <class V>
ojson WriteValue(const std::vector<V>& list) {
    ojson a = ojson::array();
    for (const V& v : list) a.push_back(WriteValue(v));
    return a;
}

// ---- the record's fields, in stored order ----

struct StoredField {
    const char* key;
    std::function<bool(PersistableState&, const ojson&)> read;
    std::function<ojson(const PersistableState&)> write;
};

template <class M>
StoredField Field(const char* key, M PersistableState::*member) {
    return {key, [member](PersistableState& s, const ojson& j) { return ReadValue(s.*member, j); },
            [member](const PersistableState& s) { return WriteValue(s.*member); }};
}

const std::vector<StoredField>& Fields() {
    using S = PersistableState;
    static const std::vector<StoredField> fields = {
        Field("playerName", &S::playerName),
        Field("levelIndex", &S::levelIndex),
        Field("coins", &S::coins),
        Field("currentCharacter", &S::currentCharacter),
        Field("unlockedCharacters", &S::unlockedCharacters),
        Field("currentColor", &S::currentColor),
        Field("unlockedColors", &S::unlockedColors),
        Field("shopVideoViews", &S::shopVideoViews),
        Field("oneTimeOffersShown", &S::oneTimeOffersShown),
        Field("oneTimeOfferCharactersShown", &S::oneTimeOfferCharactersShown),
        Field("currentCheckPointIndex", &S::currentCheckPointIndex),
        Field("currentCheckPointLevelIndex", &S::currentCheckPointLevelIndex),
        Field("latestLevelIndexVipWasShown", &S::latestLevelIndexVipWasShown),
        Field("totalLevelsCompleted", &S::totalLevelsCompleted),
        Field("totalTournamentLevelsCompleted", &S::totalTournamentLevelsCompleted),
        Field("rewardedVideosLoad", &S::rewardedVideosLoad),
        Field("rewardedVideosReady", &S::rewardedVideosReady),
        Field("rewardedVideosClicked", &S::rewardedVideosClicked),
        Field("rewardedVideosCompleted", &S::rewardedVideosCompleted),
        Field("rewardedVideosSkipped", &S::rewardedVideosSkipped),
    };
    return fields;
}

void ReadFields(PersistableState& s, const ojson& object, PersistableState::ReadReport& report) {
    for (const StoredField& f : Fields()) {
        const auto it = object.find(f.key);
        if (it == object.end() || it->is_null()) continue;
        if (f.read(s, *it)) {
            ++report.fieldsRead;
        } else {
            report.badFields.emplace_back(f.key);
            if (report.reason.empty()) report.reason = std::string("\"") + f.key + "\" holds a value of the wrong type";
            report.damaged = true;
        }
    }
}

}  // namespace

PersistableState* PersistableState::Instance() { return Current().get(); }

std::shared_ptr<PersistableState> PersistableState::CreateDefault() {
    Current() = std::make_shared<PersistableState>();
    return Current();
}

std::shared_ptr<PersistableState> PersistableState::FromJson(const std::string& text, ReadReport* report) {
    ReadReport local;
    ReadReport& r = report ? *report : local;
    r = ReadReport{};
    auto state = std::make_shared<PersistableState>();
    if (!text.empty()) {
        const JsonSalvage::Result parsed = JsonSalvage::Parse(text);
        if (!parsed.isObject) {
            r.damaged = true;
            r.reason = parsed.complete ? "the text is not a JSON object" : parsed.error;
        } else {
            if (!parsed.complete) {
                r.damaged = true;
                r.reason = parsed.error;
            }
            ReadFields(*state, parsed.value, r);
        }
    }
    Current() = state;
    return state;
}

void PersistableState::ResetInstance() { Current().reset(); }

std::string PersistableState::ToJson() const {
    ojson j = ojson::object();
    for (const StoredField& f : Fields()) j[f.key] = f.write(*this);
    // A name typed on a device may hold bytes that are not UTF-8; store them replaced, never throw.
    return j.dump(-1, ' ', false, ojson::error_handler_t::replace);
}

// For the debug inspector and data that embeds these records.
ENGINE_RECORD(VideoView) {
    b.Field("videoId", &VideoView::videoId).Field("watchCount", &VideoView::watchCount);
}
ENGINE_RECORD(RewardedVideoEvent) {
    b.Field("placementId", &RewardedVideoEvent::placementId).Field("counter", &RewardedVideoEvent::counter);
}

}  // namespace kitrace
