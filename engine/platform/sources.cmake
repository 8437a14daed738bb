target_sources(engine PRIVATE platform/Haptics.cpp)
