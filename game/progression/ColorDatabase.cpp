#include "game/progression/ColorDatabase.h"

#include "game/progression/PersistableState.h"

namespace kitrace {

const ColorStub* ColorDatabase::getColorStub(const std::string& key) const {
    if (colorStubs.empty()) return nullptr;
    for (const ColorStub& stub : colorStubs)
        if (stub.id == key) return &stub;
    return &colorStubs.front();
}

const ColorStub* ColorDatabase::getPersistedChosenColor() const {
    const PersistableState* state = PersistableState::Instance();
    return getColorStub(state ? state->currentColor : std::string());
}

}  // namespace kitrace

using kitrace::ColorDatabase;
ENGINE_RECORD(ColorDatabase) { b.Field("colorStubs", &ColorDatabase::colorStubs).Count(1, 256); }
