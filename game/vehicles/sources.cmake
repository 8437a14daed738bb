target_sources(game PRIVATE
  vehicles/GeneralVehicleController.cpp
  vehicles/GeneralVehicleInfo.cpp
  vehicles/VehicleCategory.cpp
  vehicles/VehicleType.cpp)
