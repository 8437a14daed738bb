target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/monetisation/InterstitialPacingTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/monetisation/LocalNotificationsTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/monetisation/RestartThroughAdTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/monetisation/RewardedVideoTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/monetisation/PublisherButtonsTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/monetisation/AnalyticsEventsTest.cpp)
