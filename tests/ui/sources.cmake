target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/RectTransformLayoutTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/HitTestTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/RichTextTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/ControlsTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/DebugConsoleTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/UiPaintTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/RawImageTest.cpp)
