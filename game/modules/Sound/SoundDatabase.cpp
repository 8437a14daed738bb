/*
 * Binds each clip of the sound bank to a field name for the engine's reflection; a clip added to
 * the struct needs its own entry here too.
 */
#include "game/modules/Sound/SoundDatabase.h"

#include "engine/core/Reflect.h"

using OstraModules::GameFeedback::SoundDatabase;
ENGINE_RECORD(SoundDatabase) {
    b.Field("sound01", &SoundDatabase::sound01)
        .Field("button", &SoundDatabase::button)
        .Field("pickUp", &SoundDatabase::pickUp)
        .Field("delivery", &SoundDatabase::delivery)
        .Field("boarding", &SoundDatabase::boarding)
        .Field("boost", &SoundDatabase::boost)
        .Field("goal", &SoundDatabase::goal)
        .Field("coin", &SoundDatabase::coin)
        .Field("music", &SoundDatabase::music);
}
