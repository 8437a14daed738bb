target_sources(engine PRIVATE net/HttpClient.cpp net/Url.cpp net/WebRequest.cpp)
if(EMSCRIPTEN)
  target_sources(engine PRIVATE net/HttpClientWeb.cpp)
else()
  target_sources(engine PRIVATE net/CurlLibrary.cpp)
  # Only the headers: the library itself is opened on the first request (CurlLibrary).
  target_include_directories(engine PUBLIC $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
endif()
