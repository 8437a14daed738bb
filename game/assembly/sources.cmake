target_sources(game PRIVATE
  assembly/AssembleArea.cpp
  assembly/VehicleItemIndex.cpp
  assembly/GoldPlatformType.cpp
  assembly/VehicleItem.cpp
  assembly/VehicleItemPosition.cpp)
target_sources(game PRIVATE
  assembly/CarArea.cpp
  assembly/ParkingPlatform.cpp
  assembly/VehicleAssembleProgress.cpp)
target_sources(game PRIVATE
  assembly/GoldItem.cpp
  assembly/GoldItemController.cpp
  assembly/GoldItemPlatform.cpp
  assembly/GoldItemPlatformParent.cpp
  assembly/GoldPlatformInfo.cpp)
