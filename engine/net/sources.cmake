target_sources(engine PRIVATE net/HttpClient.cpp net/Url.cpp net/WebRequest.cpp)
target_link_libraries(engine PUBLIC CURL::libcurl)
