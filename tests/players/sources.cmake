target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/players/PlayerTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/players/TouchStickTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/players/VibrationTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/players/CameraFollowerTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/players/VehicleArrowTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/players/LabelLayoutTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/players/UserErrandTest.cpp)
