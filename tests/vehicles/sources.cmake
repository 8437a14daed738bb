target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/vehicles/VehicleDrivingTest.cpp)
target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/vehicles/RoadPieceDrivingTest.cpp)
target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/vehicles/BoardingTest.cpp)
target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/vehicles/GoldItemTest.cpp)
target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/vehicles/RoadPadTest.cpp)
target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/vehicles/VehicleColorTest.cpp)
target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/vehicles/FlyingVehicleTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/vehicles/BoatTest.cpp)
