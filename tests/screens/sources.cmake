target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/screens/ViewFrameworkTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/screens/ScreenLookTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/screens/FirstScreenSettleTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/screens/TouchTargetTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/screens/ScreenTemplatesTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/screens/KitPopupsTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/screens/LanguageScreensTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/screens/WinScreenTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/screens/StartScreenTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/screens/SettingsPanelTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/screens/TutorialHandTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/screens/RaceScreenTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/screens/ScreenLayoutTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/screens/ShopScreenTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/screens/OneTimeOfferTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/screens/SkinProgressBarTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/screens/HeadlessLayoutTest.cpp)
