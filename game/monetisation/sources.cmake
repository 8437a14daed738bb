target_sources(game PRIVATE
  monetisation/AndroidCNHide.cpp
  monetisation/AndroidHide.cpp
  monetisation/FeedbackButton.cpp
  monetisation/FollowUsButton.cpp
  monetisation/InterstitialController.cpp
  monetisation/LocalNotificationManager.cpp
  monetisation/NBButton.cpp
  monetisation/NBRewardAd.cpp
  monetisation/PrivacyPolicyButton.cpp
  monetisation/WatchVideoButton.cpp)
target_sources(game PRIVATE
  monetisation/AnalyticsController.cpp
  monetisation/EventCheckpointLogger.cpp
  monetisation/EventLogger.cpp
  monetisation/EventVideoLogger.cpp
  monetisation/Impression.cpp)
