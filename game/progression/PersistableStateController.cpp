/*
 * Connects the progress record to the preferences store. Create makes the controller and runs
 * Load, which picks a record by the kind and content of the stored value; Save writes that record
 * back as text. Load must run before Save has anything to write, and it copies a damaged value
 * aside before a later Save can replace it.
 */
#include "game/progression/PersistableStateController.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace kitrace {

namespace {
std::unique_ptr<PersistableStateController>& Current() {
    static std::unique_ptr<PersistableStateController> current;
    return current;
}
}  // namespace

PersistableStateController* PersistableStateController::Create() {
    // Stored before Load runs, so Instance() already answers during loading. A second Create
    // destroys the previous controller.
    Current() = std::make_unique<PersistableStateController>();
    Current()->Load();
    return Current().get();
}

PersistableStateController* PersistableStateController::Instance() { return Current().get(); }

void PersistableStateController::Reset() {
    // The controller and PersistableState each hold a shared_ptr to the record, so both must let
    // go before it is freed.
    Current().reset();
    PersistableState::ResetInstance();
}

namespace {
const char* KindName(engine::Prefs::Kind kind) {
    switch (kind) {
        case engine::Prefs::Kind::Integer: return "an integer";
        case engine::Prefs::Kind::Real: return "a real number";
        case engine::Prefs::Kind::Blob: return "raw bytes";
        // Load calls this only for kinds other than Text and None, so the default is not reached
        // from there.
        default: return "a text";
    }
}
}  // namespace

void PersistableStateController::Load() {
    using engine::Prefs;
    const Prefs::Kind kind = Prefs::KindOf(PERSISTABLE_STATE_KEY);
    // The string is fetched only when the kind is Text; a value of another kind leaves text empty
    // and is handled in the else branch.
    const std::string text = kind == Prefs::Kind::Text ? Prefs::GetString(PERSISTABLE_STATE_KEY, "") : "";
    kitrace::PersistableState::ReadReport report;
    if (kind == Prefs::Kind::None || kind == Prefs::Kind::Text) {
        state_ = text.empty() ? kitrace::PersistableState::CreateDefault()
                              : kitrace::PersistableState::FromJson(text, &report);
    } else {
        // Not written by this game: keep it as it is rather than overwrite it at the next save.
        state_ = kitrace::PersistableState::CreateDefault();
        report.damaged = true;
        report.reason = std::string("the stored value is ") + KindName(kind) + ", not a text";
    }
    // A missing or empty value is an ordinary first start and ends here, without a copy or a
    // warning.
    if (!report.damaged) return;
    // Copies the stored value, not the repaired record, so it has to happen before the next Save
    // replaces that value under the same key.
    const std::string copy = Prefs::KeepCopy(PERSISTABLE_STATE_KEY, DAMAGED_STATE_PREFIX, kDamagedCopiesKept);
    engine::Log::Warning("PersistableState: the stored record is damaged ({}); kept it under \"{}\", {} of {} fields read, "
                         "the rest start from defaults",
                         report.reason, copy.empty() ? "(nowhere: the copy failed)" : copy, report.fieldsRead,
                         kitrace::PersistableState::kFieldCount);
}

void PersistableStateController::Save() {
    if (!state_) return;
    engine::Prefs::SetString(PERSISTABLE_STATE_KEY, state_->ToJson());
}

}  // namespace kitrace
