#pragma once
#include <string>
#include <vector>

namespace kitrace {

/// What the game needs of its authored data beyond "it loads": a level list that is not empty,
/// stages with a catalogue entry (vehicle and part templates carrying the right components) for
/// every vehicle kind they use, road pieces that are road pieces, and enough colours for every
/// racer. One message per problem, naming the asset.
std::vector<std::string> CheckGameData();

}  // namespace kitrace
