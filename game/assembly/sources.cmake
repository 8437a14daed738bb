target_sources(game PRIVATE
  assembly/GoldPlatformType.cpp)
