target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/render/GlTestContext.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/render/ShowcaseScene.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/render/RenderImageTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/render/RenderPipelineTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/render/SceneTargetTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/render/BlobShadowTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/render/DeferredMipsTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/render/CameraTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/render/MaterialTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/render/ParticleSystemTest.cpp)
