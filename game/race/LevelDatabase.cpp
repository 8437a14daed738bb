/*
 * Registers the level list, which must hold 1 to 1000 entries.
 */
#include "game/race/LevelDatabase.h"

using kitrace::LevelDatabase;
ENGINE_RECORD(LevelDatabase) { b.Field("levels", &LevelDatabase::levels).Count(1, 1000); }
