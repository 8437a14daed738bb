target_sources(game PRIVATE common/GameVersion.cpp)
set_source_files_properties(common/GameVersion.cpp PROPERTIES COMPILE_DEFINITIONS KITRACE_VERSION="${PROJECT_VERSION}")
