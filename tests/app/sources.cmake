target_sources(kitrace_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/app/CommandLineTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/AssetCheckTest.cpp ${CMAKE_CURRENT_SOURCE_DIR}/app/InstallTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/ProgramTest.cpp)
# The program itself, for tests of whole runs.
target_sources(kitrace_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/app/BadDataRunTest.cpp)
target_compile_definitions(kitrace_tests PRIVATE KITRACE_PROGRAM="$<TARGET_FILE:kitrace>")
add_dependencies(kitrace_tests kitrace)
