target_sources(engine PRIVATE platform/Haptics.cpp)
target_sources(engine PRIVATE platform/LocationService.cpp)
target_sources(engine PRIVATE platform/SharedLibrary.cpp)
