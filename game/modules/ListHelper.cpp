/*
 * Fetches the shuffle generator by name from the engine's random streams.
 */
#include "game/modules/ListHelper.h"

namespace OstraModules {

engine::Rng& ListHelper::rng() { return engine::RandomStreams::Get("ListHelper"); }

}  // namespace OstraModules
