target_sources(engine PRIVATE audio/AudioClip.cpp audio/AudioDevice.cpp audio/AudioSource.cpp audio/MixerLibrary.cpp)
# Only the headers: the library itself is opened when a sound device is (MixerLibrary). A page
# cannot open libraries, so the web build links the mixer in.
if(EMSCRIPTEN)
  target_link_libraries(engine PUBLIC SDL2_mixer::SDL2_mixer)
endif()
target_include_directories(engine PUBLIC $<TARGET_PROPERTY:SDL2_mixer::SDL2_mixer,INTERFACE_INCLUDE_DIRECTORIES>)
