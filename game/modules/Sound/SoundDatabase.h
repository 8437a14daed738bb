#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/modules/Sound/SoundDatabaseBase.h"

namespace OstraModules::GameFeedback {

/// The game's sound bank (assets/data/SoundDatabase.json): clips made by tools/synth-sounds.
/// A clip left null is simply not played.
struct SoundDatabase : SoundDatabaseBase {
    using Clip = std::shared_ptr<engine::AudioClip>;

    Clip sound01;   ///< the bank's general effect: a soft tick
    Clip button;    ///< any screen button pressed
    Clip pickUp;    ///< the user's racer takes a loose part
    Clip delivery;  ///< a part handed into the user's vehicle
    Clip boarding;  ///< the user's racer jumps into its finished vehicle
    Clip boost;     ///< a speed pad or ring takes the user's vehicle
    Clip goal;      ///< the user crosses the goal line
    Clip coin;      ///< a coin lands in the coin bar
    Clip music;     ///< the quiet loop under the start and win screens
};

}  // namespace OstraModules::GameFeedback
