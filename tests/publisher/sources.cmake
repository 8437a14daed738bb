target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/publisher/KitStandInTest.cpp)
