target_sources(game PRIVATE
  race/Boot.cpp
  race/BootProgressBar.cpp
  race/DontDestroyScript.cpp
  race/FrameTimeTunerHost.cpp
  race/GameSceneMarker.cpp
  race/RoutineController.cpp)
target_sources(game PRIVATE
  race/LevelAsset.cpp
  race/LevelController.cpp
  race/LevelDatabase.cpp
  race/LevelSegment.cpp
  race/ObstacleSegmentInfo.cpp)
target_sources(game PRIVATE
  race/LevelBuilder.cpp)
target_sources(game PRIVATE
  race/GameController.cpp)
target_sources(game PRIVATE
  race/CameraFollower.cpp
  race/UserErrand.cpp)
target_sources(game PRIVATE
  race/Autoplay.cpp)
target_sources(game PRIVATE
  race/GameCommandHandler.cpp)
target_sources(game PRIVATE
  race/ColorScheme.cpp
  race/CourseWidth.cpp
  race/ColorSchemeController.cpp)
