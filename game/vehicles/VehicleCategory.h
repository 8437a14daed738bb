#pragma once
#include "engine/core/Reflect.h"

namespace kitrace {

/// How a vehicle kind moves: on the road, through the air or on water.
enum class VehicleCategory { Ground = 0, Air = 1, Water = 2 };

}  // namespace kitrace

template <> const std::vector<std::pair<kitrace::VehicleCategory, const char*>>& engine::EnumNames<kitrace::VehicleCategory>::Get();
