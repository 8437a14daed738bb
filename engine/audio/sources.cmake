target_sources(engine PRIVATE audio/AudioClip.cpp audio/AudioDevice.cpp audio/AudioSource.cpp)
target_link_libraries(engine PUBLIC SDL2_mixer::SDL2_mixer)
