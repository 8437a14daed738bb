target_sources(game PRIVATE
  course/ObstacleSegment.cpp)
