target_sources(game PRIVATE
  publisher/FrameTimeTuner.cpp
  publisher/NimblyAnalyticsManager.cpp
  publisher/NimblyUtils.cpp
  publisher/RemoteConfig.cpp)
target_sources(game PRIVATE
  publisher/AdPlaceholder.cpp
  publisher/AdSettings.cpp
  publisher/CryptoPrefs.cpp
  publisher/FollowUsView.cpp
  publisher/NimblyAdManager.cpp
  publisher/NimblyAdStatus.cpp
  publisher/NimblyCommandHandler.cpp
  publisher/PlaceholderAds.cpp
  publisher/PopupView.cpp
  publisher/LocalizedTerm.cpp
  publisher/TermTable.cpp
  publisher/WebPageView.cpp)
