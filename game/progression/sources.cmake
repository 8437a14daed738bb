target_sources(game PRIVATE
  progression/AbTestCommandHandler.cpp
  progression/AbTestController.cpp
  progression/JsonSalvage.cpp
  progression/PersistableState.cpp
  progression/PersistableStateController.cpp)
