target_sources(game PRIVATE
  assembly/AssembleArea.cpp
  assembly/GoldPlatformType.cpp
  assembly/VehicleItem.cpp
  assembly/VehicleItemPosition.cpp)
