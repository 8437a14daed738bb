/*
 * Registers the level's fields for loading, limited to 16 stages and 64 racers.
 */
#include "game/race/LevelAsset.h"

using kitrace::LevelAsset;
ENGINE_RECORD(LevelAsset) {
    b.Field("levelSegments", &LevelAsset::levelSegments).Count(0, 16)
        .Field("numberOfPlayers", &LevelAsset::numberOfPlayers).Range(0, 64);
}
