target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/race/BootProgressBarTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/race/BootTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/race/FrameTimeTunerTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/race/RaceSoundTest.cpp)
target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/race/ColorSchemeTest.cpp)
