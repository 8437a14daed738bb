target_sources(kitrace_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/app/CommandLineTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/AssetCheckTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/ProgramTest.cpp)
# The program tests run the built program.
add_dependencies(kitrace_tests kitrace)
