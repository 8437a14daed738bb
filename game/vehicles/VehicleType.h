#pragma once
#include "engine/core/Reflect.h"

namespace kitrace {

/// The vehicle kinds a stage can ask for. Stored as int in data; the numbers are fixed.
enum class VehicleType { Car = 0, Motorbike = 1, Plane = 2, Monstertruck = 3, Rowingboat = 4, Helicopter = 5, SailBoat = 6 };

}  // namespace kitrace

template <> const std::vector<std::pair<kitrace::VehicleType, const char*>>& engine::EnumNames<kitrace::VehicleType>::Get();
