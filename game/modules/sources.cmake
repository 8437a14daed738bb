target_sources(game PRIVATE
  modules/AnimationHelper.cpp
  modules/BuildManifestController.cpp
  modules/ListHelper.cpp
  modules/CommandHandler/CommandHandlerController.cpp)
target_sources(game PRIVATE
  modules/Vibration/VibrationCommandHandler.cpp
  modules/Vibration/VibrationController.cpp
  modules/Vibration/VibrationToggle.cpp)
target_sources(game PRIVATE
  modules/Sound/SoundController.cpp
  modules/Sound/SoundDatabase.cpp
  modules/Sound/SoundToggle.cpp
  modules/UI/Dropdown.cpp)
target_sources(game PRIVATE
  modules/RecordingTools/IconScreenshotSetup.cpp
  modules/RecordingTools/ResolutionCameraHelper.cpp
  modules/RecordingTools/ResolutionCommandHandler.cpp
  modules/RecordingTools/ResolutionController.cpp)
target_sources(game PRIVATE
  modules/Accessibility/AccessibilitySettings.cpp
  modules/Accessibility/AccessibilityToggle.cpp)
target_sources(game PRIVATE
  modules/Localization/LanguageFile.cpp
  modules/Localization/LanguageHelper.cpp
  modules/Localization/LocalizationController.cpp
  modules/Localization/LocalizationSettings.cpp
  modules/Localization/LocalizedText.cpp)
target_sources(game PRIVATE
  modules/Notifications/LocalNotificationService.cpp
  modules/Notifications/NotificationsCommandHandler.cpp)
target_sources(game PRIVATE
  modules/Analytics/AnalyticsClient.cpp
  modules/Analytics/AnalyticsStore.cpp)
