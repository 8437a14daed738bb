target_sources(game PRIVATE
  players/Player.cpp
  players/PlayerHooks.cpp
  players/UserInputPlayerControlLogic.cpp)
target_sources(game PRIVATE
  players/AIPlayerControlLogic.cpp
  players/StallWatch.cpp
  players/UserSkill.cpp
  players/VehicleArrow.cpp)
target_sources(game PRIVATE
  players/PlayerVehicle.cpp)
