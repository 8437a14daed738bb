#pragma once
#include <memory>

#include "game/progression/PersistableState.h"

namespace kitrace {

/// Owns the saved record: reads it from the preferences store once at start-up and writes the
/// whole record back on every Save. A plain service (not a scene object); it lives for the run.
class PersistableStateController {
public:
    static constexpr const char* PERSISTABLE_STATE_KEY = "PersistableStateKey";
    /// Where a stored value that could not be read in full is kept, so no progress is lost: each
    /// copy under this prefix followed by the UTC time it was found ("...damaged.2026-12-25T12:16:11Z").
    static constexpr const char* DAMAGED_STATE_PREFIX = "PersistableStateKey.damaged.";
    /// Damaged copies kept, the newest; an older one goes when a new one comes.
    static constexpr int kDamagedCopiesKept = 5;

    /// Makes the controller, sets Instance and loads the record.
    static PersistableStateController* Create();
    static PersistableStateController* Instance();
    /// Drops the service and the current record (tests; a run keeps them to the end).
    static void Reset();

    /// The current record; always the same object as PersistableState::Instance() after Load.
    kitrace::PersistableState* PersistableState() const { return state_.get(); }

    /// Reads the stored text; none gives a fresh record. A damaged text, or a value of another
    /// kind than text, is copied under DAMAGED_STATE_PREFIX as it is stored, logged once, and
    /// every field that read well is kept.
    void Load();
    /// Writes the record under PERSISTABLE_STATE_KEY, replacing the previous text.
    void Save();

private:
    std::shared_ptr<kitrace::PersistableState> state_;
};

}  // namespace kitrace
