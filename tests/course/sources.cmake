target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/course/AssemblyTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/course/CatalogueTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/course/CourseWidthTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/course/GameFlowTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/course/GoalAreaTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/course/GoldPadLookTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/course/LayoutTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/course/MoversTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/course/LevelProgressionTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/course/ObstacleMotionTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/course/ParkingPlatformTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/course/PositionIndicatorTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/course/RoadTilingTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/course/VehicleAssembleProgressTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/course/VehicleItemIndexTest.cpp)
