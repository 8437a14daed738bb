/*
 * Pairs each vehicle kind with its name as text, in the order of the enum's numbers, so the list
 * runs from 0 to 6.
 */
#include "game/vehicles/VehicleType.h"

using kitrace::VehicleType;
ENGINE_ENUM(VehicleType, {{VehicleType::Car, "Car"},
                          {VehicleType::Motorbike, "Motorbike"},
                          {VehicleType::Plane, "Plane"},
                          {VehicleType::Monstertruck, "Monstertruck"},
                          {VehicleType::Rowingboat, "Rowingboat"},
                          {VehicleType::Helicopter, "Helicopter"},
                          {VehicleType::SailBoat, "SailBoat"}})
