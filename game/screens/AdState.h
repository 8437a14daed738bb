#pragma once

namespace kitrace {

/// Where the shop's own item-video request stands; it mirrors the game's requests, never the kit.
enum class AdState { Initializing = 0, Loading = 1, Ready = 2 };

}  // namespace kitrace
