target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/modes/TournamentRulesTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/modes/TournamentFlowTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/modes/TournamentAutoplayTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/modes/TournamentLookTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/modes/LocationLookupTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/modes/VipChallengeTest.cpp)
