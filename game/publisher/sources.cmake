target_sources(game PRIVATE
  publisher/FrameTimeTuner.cpp
  publisher/NimblyAnalyticsManager.cpp
  publisher/NimblyUtils.cpp
  publisher/RemoteConfig.cpp)
