# The libraries of the web build: built for emscripten by tools/web/build-deps into one prefix,
# offered under the same target names as the desktop packages so the rest of the build is shared.
set(KITRACE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "tools/web/build-deps output")
if(NOT EXISTS "${KITRACE_WEB_DEPS}/.stb.done")
  message(FATAL_ERROR "${KITRACE_WEB_DEPS} holds no web libraries: run tools/install-deps --web first")
endif()
# The coroutines' hand-overs need wasm tail calls (-mtail-call in the preset), but this clang also
# turns ordinary calls that pass a struct by value into tail calls whose copies lie in the freed
# frame (a quaternion handed on arrived with another's field). Only the required ones stay.
add_compile_options(-fno-optimize-sibling-calls)

set(_web_inc "${KITRACE_WEB_DEPS}/include")
set(_web_lib "${KITRACE_WEB_DEPS}/lib")

function(kitrace_web_target name)  # name [INCLUDES dirs...] [LIBS files...] [OPTIONS opts...]
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(arg_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}")
  endif()
  if(arg_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
  endif()
  if(arg_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_OPTIONS "${arg_OPTIONS}")
  endif()
endfunction()

# Header-only libraries come from the same Debian packages as the desktop build's.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/web-headers")
foreach(dir glm nlohmann)
  if(NOT EXISTS "${CMAKE_BINARY_DIR}/web-headers/${dir}")
    file(COPY "/usr/include/${dir}" DESTINATION "${CMAKE_BINARY_DIR}/web-headers")
  endif()
endforeach()

kitrace_web_target(SDL2::SDL2 INCLUDES "${_web_inc};${_web_inc}/SDL2" LIBS "${_web_lib}/libSDL2.a")
kitrace_web_target(SDL2_mixer::SDL2_mixer INCLUDES "${_web_inc}/SDL2" LIBS "${_web_lib}/libSDL2_mixer.a;SDL2::SDL2")
kitrace_web_target(glm::glm INCLUDES "${CMAKE_BINARY_DIR}/web-headers")
kitrace_web_target(nlohmann_json::nlohmann_json INCLUDES "${CMAKE_BINARY_DIR}/web-headers")
kitrace_web_target(pugixml::pugixml INCLUDES "${_web_inc}" LIBS "${_web_lib}/libpugixml.a")
kitrace_web_target(SQLite::SQLite3 INCLUDES "${_web_inc}" LIBS "${_web_lib}/libsqlite3.a")
kitrace_web_target(fmt::fmt INCLUDES "${_web_inc}" LIBS "${_web_lib}/libfmt.a")
kitrace_web_target(spdlog::spdlog INCLUDES "${_web_inc}" LIBS "${_web_lib}/libspdlog.a;fmt::fmt"
                   OPTIONS "-DSPDLOG_COMPILED_LIB;-DSPDLOG_FMT_EXTERNAL")
kitrace_web_target(PkgConfig::IMGUI INCLUDES "${_web_inc}/imgui;${_web_inc}/imgui/backends" LIBS "${_web_lib}/libimgui.a")
kitrace_web_target(PkgConfig::STB INCLUDES "${_web_inc};${_web_inc}/stb" LIBS "${_web_lib}/libstb.a")
# GL comes from the browser (WebGL 2); epoxy/gl.h maps to the ES 3 headers.
kitrace_web_target(PkgConfig::EPOXY INCLUDES "${CMAKE_SOURCE_DIR}/web/include")
# HTTP goes through the browser's fetch, and the page runs on one thread.
kitrace_web_target(CURL::libcurl)
kitrace_web_target(Threads::Threads)
set(BULLET_INCLUDE_DIRS "${_web_inc}/bullet")
set(BULLET_LIBRARIES "${_web_lib}/libBulletDynamics.a;${_web_lib}/libBulletCollision.a;${_web_lib}/libLinearMath.a")
