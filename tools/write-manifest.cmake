# Writes the build manifest (build number, commit id, branch) from git. Run at build time.
find_package(Git QUIET)
set(commit "")
set(branch "")
set(number "0")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse HEAD WORKING_DIRECTORY ${SOURCE_DIR}
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --abbrev-ref HEAD WORKING_DIRECTORY ${SOURCE_DIR}
                  OUTPUT_VARIABLE branch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD WORKING_DIRECTORY ${SOURCE_DIR}
                  OUTPUT_VARIABLE number OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(DEFINED ENV{KITRACE_BUILD_NUMBER})
  set(number "$ENV{KITRACE_BUILD_NUMBER}")
endif()
if(number STREQUAL "")
  set(number "0")
endif()
set(text "{\n  \"buildNumber\": \"${number}\",\n  \"scmCommitId\": \"${commit}\",\n  \"scmBranch\": \"${branch}\",\n  \"version\": \"${VERSION}\"\n}\n")
# Only touch the file when it changes, so a build with nothing new relinks nothing.
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
