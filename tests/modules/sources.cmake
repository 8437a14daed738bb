target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/modules/AnimationCurveTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/modules/AnimationHelperTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/modules/BuildManifestControllerTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/modules/CommandHandlerControllerTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/modules/DropdownTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/modules/ResolutionControllerTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/modules/IconScreenshotSetupTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/modules/ListHelperTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/modules/LanguageFilesTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/modules/LocalizationTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/modules/AnalyticsStoreTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/modules/SoundControllerTest.cpp)
