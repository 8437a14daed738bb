target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/net/HttpClientTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/net/LocalHttpServer.cpp)
