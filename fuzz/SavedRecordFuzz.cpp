// The saved record is read back from whatever the disk holds: any text gives a complete record
// (damaged parts dropped, reported), and what the game then writes reads back the same.
#include "fuzz/FuzzInput.h"
#include "game/progression/JsonSalvage.h"
#include "game/progression/PersistableState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kitrace::PersistableState;
    const std::string text = kitrace::fuzz::Text(data, size);
    const auto salvaged = kitrace::JsonSalvage::Parse(text);
    FUZZ_EXPECT(salvaged.complete || !salvaged.error.empty());

    PersistableState::ReadReport report;
    const auto state = PersistableState::FromJson(text, &report);
    FUZZ_EXPECT(state != nullptr);
    FUZZ_EXPECT(!report.damaged || !report.reason.empty());
    const std::string written = state->ToJson();
    PersistableState::ReadReport again;
    const auto back = PersistableState::FromJson(written, &again);
    FUZZ_EXPECT(!again.damaged);
    FUZZ_EXPECT(*back == *state);
    PersistableState::ResetInstance();
    return 0;
}
