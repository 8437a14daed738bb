/*
 * Turns the player's progress record into JSON text and back, and holds the one current record.
 * The table in Fields() drives both directions: ToJson walks it to write, and FromJson walks it
 * through ReadFields once JsonSalvage has recovered what it can of the text. Overloads of
 * ReadValue and WriteValue convert the value types. CreateDefault and FromJson replace the record
 * that Instance() returns, so a raw pointer taken earlier stays valid only while some shared_ptr
 * still holds the old record.
 */
#include "game/progression/PersistableState.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <functional>

#include "engine/core/Reflect.h"
#include "game/progression/JsonSalvage.h"

namespace kitrace {

namespace {

using ojson = nlohmann::ordered_json;

// Function-local, so it is constructed at first use and does not depend on the start-up order of
// other statics.
std::shared_ptr<PersistableState>& Current() {
    static std::shared_ptr<PersistableState> current;
    return current;
}

// ---- one value of the stored form ----

/// How a value read: as stored, brought into its field's range, or not at all (wrong type).
enum class Read { Ok, Repaired, Wrong };

// Compares the enumerators by position, so Read must stay ordered from best to worst.
Read Worse(Read a, Read b) { return static_cast<int>(a) > static_cast<int>(b) ? a : b; }

/// The range an int field may hold; a stored value outside it is damage, read as the nearest end.
struct IntRange {
    // The default range suits counters and balances. A field with a meaningful negative value, or
    // a lower top, needs its own range in Fields().
    int min = 0;
    int max = INT_MAX;
};

Read ReadValue(int& out, const ojson& j, IntRange range = {}) {
    // The parser stores non-negative integers as unsigned. They are checked as unsigned first,
    // because one above the int64 maximum would turn negative in the conversion below. A number
    // with a fraction, such as 3.0, fails the integer test and is Wrong.
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) return Read::Wrong;
    } else if (!j.is_number_integer()) {
        return Read::Wrong;
    }
    const auto v = j.get<std::int64_t>();
    if (v < INT_MIN || v > INT_MAX) return Read::Wrong;
    // With the range 0 to INT_MAX a stored -5 becomes 0 and reads as Repaired, so the value is
    // usable but the text still counts as damaged.
    if (v < range.min || v > range.max) {
        out = v < range.min ? range.min : range.max;
        return Read::Repaired;
    }
    out = static_cast<int>(v);
    return Read::Ok;
}

Read ReadValue(std::string& out, const ojson& j) {
    if (!j.is_string()) return Read::Wrong;
    out = j.get<std::string>();
    return Read::Ok;
}

/// A member of an element object: missing or null keeps the default.
template <class V>
Read ReadMember(V& out, const ojson& element, const char* key) {
    // Returning Ok without touching out is what leaves the default in place.
    const auto it = element.find(key);
    return it == element.end() || it->is_null() ? Read::Ok : ReadValue(out, *it);
}

Read ReadValue(VideoView& out, const ojson& j) {
    // Filled aside and moved out only if no member was Wrong, so a failed read leaves out as it
    // was. A watchCount of -3 is merely Repaired: the view is kept with 0.
    VideoView v;
    if (!j.is_object()) return Read::Wrong;
    const Read r = Worse(ReadMember(v.videoId, j, "videoId"), ReadMember(v.watchCount, j, "watchCount"));
    if (r != Read::Wrong) out = std::move(v);
    return r;
}

Read ReadValue(RewardedVideoEvent& out, const ojson& j) {
    RewardedVideoEvent e;
    if (!j.is_object()) return Read::Wrong;
    const Read r = Worse(ReadMember(e.placementId, j, "placementId"), ReadMember(e.counter, j, "counter"));
    if (r != Read::Wrong) out = std::move(e);
    return r;
}

template <class V>
Read ReadValue(std::vector<V>& out, const ojson& j) {
    if (!j.is_array()) return Read::Wrong;
    // A list is taken whole or not at all: ["a", 5] read as strings is Wrong at the second
    // element, and the field keeps its previous value. A list with merely repaired elements is
    // kept and reported as Repaired.
    std::vector<V> tmp(j.size());
    Read r = Read::Ok;
    for (std::size_t i = 0; i < j.size() && r != Read::Wrong; ++i) r = Worse(r, ReadValue(tmp[i], j[i]));
    if (r != Read::Wrong) out = std::move(tmp);
    return r;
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
// For int and std::string elements the overloads are looked up where this template is defined, so
// those overloads must stay declared above it. The same holds for the reading templates.
template <class V>
ojson WriteValue(const std::vector<V>& list) {
    ojson a = ojson::array();
    for (const V& v : list) a.push_back(WriteValue(v));
    return a;
}

// ---- the record's fields, in stored order ----

struct StoredField {
    const char* key;
    // Type-erased so that fields of different types fit in one table. Both functions take the
    // record as a parameter, so one table serves every record.
    std::function<Read(PersistableState&, const ojson&)> read;
    std::function<ojson(const PersistableState&)> write;
};

template <class M>
StoredField Field(const char* key, M PersistableState::*member) {
    return {key, [member](PersistableState& s, const ojson& j) { return ReadValue(s.*member, j); },
            [member](const PersistableState& s) { return WriteValue(s.*member); }};
}

// Carries a range to ReadValue. Writing does not apply the range, so game code must keep the field
// inside it, or the next load will repair the value and report damage.
StoredField Field(const char* key, int PersistableState::*member, IntRange range) {
    return {key, [member, range](PersistableState& s, const ojson& j) { return ReadValue(s.*member, j, range); },
            [member](const PersistableState& s) { return WriteValue(s.*member); }};
}

const std::vector<StoredField>& Fields() {
    using S = PersistableState;
    // The order here is the stored order, since ordered_json keeps insertion order. A new field
    // needs a row here to be saved, and kFieldCount must follow the number of rows. The lower end
    // -1 for latestLevelIndexVipWasShown matters: with the default range its own default would
    // read back as 0 and be reported as damage.
    static const std::vector<StoredField> fields = {
        Field("playerName", &S::playerName),
        Field("levelIndex", &S::levelIndex, {0, S::kMaxLevelIndex}),
        Field("coins", &S::coins, {}),
        Field("currentCharacter", &S::currentCharacter),
        Field("unlockedCharacters", &S::unlockedCharacters),
        Field("currentColor", &S::currentColor),
        Field("unlockedColors", &S::unlockedColors),
        Field("shopVideoViews", &S::shopVideoViews),
        Field("oneTimeOffersShown", &S::oneTimeOffersShown, {}),
        Field("oneTimeOfferCharactersShown", &S::oneTimeOfferCharactersShown),
        Field("currentCheckPointIndex", &S::currentCheckPointIndex, {}),
        Field("currentCheckPointLevelIndex", &S::currentCheckPointLevelIndex, {0, S::kMaxLevelIndex}),
        Field("latestLevelIndexVipWasShown", &S::latestLevelIndexVipWasShown, {-1, S::kMaxLevelIndex}),
        Field("totalLevelsCompleted", &S::totalLevelsCompleted, {}),
        Field("totalTournamentLevelsCompleted", &S::totalTournamentLevelsCompleted, {}),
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
        // Neither counted nor reported: a text that lacks a key is not damaged for that reason, so
        // fieldsRead can be below kFieldCount in a sound record.
        if (it == object.end() || it->is_null()) continue;
        const Read read = f.read(s, *it);
        if (read == Read::Ok) {
            ++report.fieldsRead;
            continue;
        }
        // Reached by Repaired as well as Wrong. A repaired field already holds its clamped value,
        // yet it is listed as bad and left out of fieldsRead.
        report.badFields.emplace_back(f.key);
        // Keeps the first problem. A parse error set by FromJson is already here and wins over any
        // field's message.
        if (report.reason.empty())
            report.reason = std::string("\"") + f.key +
                            (read == Read::Wrong ? "\" holds a value of the wrong type" : "\" holds a value out of its range");
        report.damaged = true;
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
    // Clears what a reused report held before, so counts and bad keys do not add up over several
    // reads.
    r = ReadReport{};
    auto state = std::make_shared<PersistableState>();
    // An empty text gives the defaults and an undamaged report.
    if (!text.empty()) {
        static const std::vector<std::string> keys = [] {
            std::vector<std::string> k;
            for (const StoredField& f : Fields()) k.emplace_back(f.key);
            return k;
        }();
        const JsonSalvage::Result parsed = JsonSalvage::ParseWithKeys(text, keys);
        // A sound text such as [1] is complete but not an object, so it has no parse error and
        // needs a reason of its own. The record then keeps every default.
        if (!parsed.isObject) {
            r.damaged = true;
            r.reason = parsed.complete ? "the text is not a JSON object" : parsed.error;
        } else {
            if (!parsed.complete) {
                r.damaged = true;
                r.reason = parsed.error;
            }
            // Runs for an incomplete object too, so the members that survived are still taken.
            ReadFields(*state, parsed.value, r);
        }
    }
    Current() = state;
    return state;
}

void PersistableState::ResetInstance() { Current().reset(); }

int PersistableState::AddSaturating(int value, int amount, int max) {
    // Added in long long, where two ints cannot overflow: INT_MAX + 1 is held at max, and 5 + (-8)
    // gives 0.
    const long long sum = static_cast<long long>(value) + amount;
    return sum < 0 ? 0 : sum > max ? max : static_cast<int>(sum);
}

std::string PersistableState::ToJson() const {
    ojson j = ojson::object();
    for (const StoredField& f : Fields()) j[f.key] = f.write(*this);
    // A name typed on a device may hold bytes that are not UTF-8; store them replaced, never throw.
    return j.dump(-1, ' ', false, ojson::error_handler_t::replace);
}

// For the debug inspector and data that embeds these records.
ENGINE_RECORD(VideoView) {
    // These names repeat the keys in ReadValue and WriteValue. The saved text does not pass
    // through this table, so a new member has to be added in both places.
    b.Field("videoId", &VideoView::videoId).Field("watchCount", &VideoView::watchCount);
}
ENGINE_RECORD(RewardedVideoEvent) {
    b.Field("placementId", &RewardedVideoEvent::placementId).Field("counter", &RewardedVideoEvent::counter);
}

}  // namespace kitrace
