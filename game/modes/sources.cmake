target_sources(game PRIVATE
  modes/NameGenerator.cpp)
