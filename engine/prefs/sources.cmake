if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/prefs/Prefs.cpp)
  target_sources(engine PRIVATE prefs/Prefs.cpp)
endif()
target_sources(engine PRIVATE prefs/StoredPreference.cpp)
