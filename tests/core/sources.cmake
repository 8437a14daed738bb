target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/core/ApplicationFocusTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/AssetDataTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/FrameTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/RunTimeDataErrorTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/SystemLifetimeTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/TaskTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/TemplateTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/TransformTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/LogTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/CoroutineHygieneTest.cpp)
