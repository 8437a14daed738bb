target_sources(game PRIVATE
  vehicles/GeneralVehicleController.cpp
  vehicles/GeneralVehicleInfo.cpp
  vehicles/VehicleCategory.cpp
  vehicles/VehicleType.cpp)
target_sources(game PRIVATE
  vehicles/Vehicle.cpp)
target_sources(game PRIVATE
  vehicles/VehicleDriving.cpp
  vehicles/Car.cpp
  vehicles/Motorbike.cpp
  vehicles/Monstertruck.cpp)
target_sources(game PRIVATE
  vehicles/FlyingVehicle.cpp
  vehicles/Helicopter.cpp
  vehicles/Paddle.cpp
  vehicles/Plane.cpp
  vehicles/RowingBoat.cpp
  vehicles/SailBoat.cpp
  vehicles/SailBoatItemHelper.cpp)
