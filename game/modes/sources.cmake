target_sources(game PRIVATE
  modes/NameGenerator.cpp
  modes/TournamentAutoplay.cpp
  modes/TournamentController.cpp
  modes/TournamentFailRoundView.cpp
  modes/TournamentInBetweenRoundView.cpp
  modes/TournamentLevelDatabase.cpp
  modes/TournamentLevelInfo.cpp
  modes/TournamentWinViewPivot.cpp)
