target_sources(game PRIVATE
  modes/GeoLocationController.cpp
  modes/IpApiData.cpp
  modes/IpLookUpController.cpp
  modes/LocationSettings.cpp
  modes/NameGenerator.cpp
  modes/TournamentAutoplay.cpp
  modes/TournamentController.cpp
  modes/TournamentFailRoundView.cpp
  modes/TournamentInBetweenRoundView.cpp
  modes/TournamentLevelDatabase.cpp
  modes/TournamentLevelInfo.cpp
  modes/TournamentWinViewPivot.cpp
  modes/UserLocation.cpp
  modes/VipCharacter.cpp
  modes/VipCharacterPresenter.cpp
  modes/VipController.cpp
  modes/VipView.cpp)
target_link_libraries(game PUBLIC pugixml::pugixml)
