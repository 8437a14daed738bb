/*
 * Gives each way of moving its name for the reflection code.
 */
#include "game/vehicles/VehicleCategory.h"

using kitrace::VehicleCategory;
ENGINE_ENUM(VehicleCategory, {{VehicleCategory::Ground, "Ground"}, {VehicleCategory::Air, "Air"}, {VehicleCategory::Water, "Water"}})
