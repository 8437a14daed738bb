target_sources(game PRIVATE
  course/Goal.cpp
  course/GoalArea.cpp
  course/MovingWall.cpp
  course/ObstacleMover.cpp
  course/ObstacleRotator.cpp
  course/ObstacleRotatorUpdater.cpp
  course/ObstacleSegment.cpp
  course/PositionIndicator.cpp
  course/RoadObstacle.cpp)
target_sources(game PRIVATE
  course/PadSurfaces.cpp
  course/SlowDownObstacle.cpp
  course/SpeedPad.cpp
  course/SpeedRing.cpp)
target_sources(game PRIVATE
  course/LookAt.cpp
  course/Rotate.cpp
  course/WaterMover.cpp
  course/WaterObjectAnimator.cpp)
