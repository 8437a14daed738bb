target_sources(kitrace_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/app/CommandLineTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/AssetCheckTest.cpp ${CMAKE_CURRENT_SOURCE_DIR}/app/InstallTest.cpp)
