target_sources(game PRIVATE
  progression/AbTestCommandHandler.cpp
  progression/AbTestController.cpp
  progression/JsonSalvage.cpp
  progression/PersistableState.cpp
  progression/PersistableStateController.cpp
  progression/RewardDatabase.cpp)
target_sources(game PRIVATE
  progression/CharacterDatabase.cpp
  progression/CharacterStub.cpp
  progression/ColorDatabase.cpp
  progression/ColorStub.cpp
  progression/SkinModel.cpp
  progression/UnlockType.cpp)
