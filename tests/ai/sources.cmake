target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/ai/AIDrivingTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ai/AIPlayerControlLogicTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ai/AutoplayTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ai/LargeFieldTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ai/NameGeneratorTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ai/StallWatchTest.cpp)
