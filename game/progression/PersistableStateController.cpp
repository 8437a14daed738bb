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
    Current() = std::make_unique<PersistableStateController>();
    Current()->Load();
    return Current().get();
}

PersistableStateController* PersistableStateController::Instance() { return Current().get(); }

void PersistableStateController::Reset() {
    Current().reset();
    PersistableState::ResetInstance();
}

void PersistableStateController::Load() {
    const std::string text = engine::Prefs::GetString(PERSISTABLE_STATE_KEY, "");
    if (text.empty()) {
        state_ = kitrace::PersistableState::CreateDefault();
        return;
    }
    kitrace::PersistableState::ReadReport report;
    state_ = kitrace::PersistableState::FromJson(text, &report);
    if (!report.damaged) return;
    engine::Prefs::SetString(DAMAGED_STATE_KEY, text);
    engine::Log::Warning("PersistableState: the stored record is damaged ({}); kept it under \"{}\", {} of {} fields read, "
                         "the rest start from defaults",
                         report.reason, DAMAGED_STATE_KEY, report.fieldsRead, kitrace::PersistableState::kFieldCount);
}

void PersistableStateController::Save() {
    if (!state_) return;
    engine::Prefs::SetString(PERSISTABLE_STATE_KEY, state_->ToJson());
}

}  // namespace kitrace
