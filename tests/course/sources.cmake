target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/course/AssemblyTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/course/CatalogueTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/course/GameFlowTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/course/LayoutTest.cpp)
