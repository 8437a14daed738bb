# Options are passed as "SHELL:" groups: CMake would fold repeated --preload-file flags into one.
# The page: kitrace.js + kitrace.wasm + kitrace.data (assets, fonts, build manifest) beside our own
# index.html, all at the top of the web build directory so that folder can be served as it is.
set_target_properties(kitrace PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(_fonts /usr/share/fonts/truetype)
foreach(font comfortaa/Comfortaa-Bold.ttf dejavu/DejaVuSans.ttf dejavu/DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${_fonts}/${font})
    message(FATAL_ERROR "${_fonts}/${font} is missing: run tools/install-deps")
  endif()
  list(APPEND _packed "SHELL:--preload-file ${_fonts}/${font}@${_fonts}/${font}")
endforeach()
target_link_options(kitrace PRIVATE
  -fexceptions -mtail-call
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFETCH=1 -lidbfs.js
  -sEXIT_RUNTIME=0
  # SDL's web audio calls these runtime helpers, which are left out unless named.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-audio-funcs.json
  -sEXPORTED_RUNTIME_METHODS=['callMain','FS','ccall']
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/platform.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/resources/BuildManifest.json@/assets/BuildManifest.json"
  ${_packed})
set_property(TARGET kitrace APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/platform.js)
add_custom_command(TARGET kitrace POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html)

# A tiny program under node: the code generation keeps by-value arguments whole (tools/web/smoke).
add_executable(web_call_check ${CMAKE_SOURCE_DIR}/web/CallCheck.cpp)
set_target_properties(web_call_check PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/checks)
target_link_options(web_call_check PRIVATE -fexceptions -mtail-call -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
