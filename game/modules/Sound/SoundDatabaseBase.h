#pragma once
#include "engine/assets/Assets.h"

namespace OstraModules::GameFeedback {

/// Base of the sound banks handed to the sound service.
struct SoundDatabaseBase : engine::DataAsset {};

}  // namespace OstraModules::GameFeedback
