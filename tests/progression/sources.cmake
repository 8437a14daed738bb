target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/progression/AbTestControllerTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/progression/JsonSalvageTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/progression/PersistableStateTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/progression/RemoteConfigTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/progression/RewardDatabaseTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/progression/SaveCrashTest.cpp)
target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/progression/SkinModelTest.cpp)
