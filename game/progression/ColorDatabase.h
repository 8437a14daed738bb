#pragma once
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "game/progression/ColorStub.h"

namespace kitrace {

/// The racer colours in shop order. The first NumberOfPlayers + 1 entries also dress the
/// computer racers, so the list holds at least that many.
struct ColorDatabase : engine::DataAsset {
    std::vector<ColorStub> colorStubs;

    /// The first entry with that id, else the first entry; none only for an empty catalogue.
    const ColorStub* getColorStub(const std::string& key) const;
    /// The entry for the saved currentColor.
    const ColorStub* getPersistedChosenColor() const;
};

}  // namespace kitrace
