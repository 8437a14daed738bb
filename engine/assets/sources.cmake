target_sources(engine PRIVATE assets/Assets.cpp)
