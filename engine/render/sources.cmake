target_sources(engine PRIVATE
  render/Application.cpp render/BlobShadow.cpp render/BlobShadowRenderer.cpp render/Camera.cpp render/DrawList.cpp render/Font.cpp render/GlWindow.cpp
  render/LabelLayout.cpp render/LabelRenderer.cpp render/Light.cpp render/LightingSettings.cpp render/Material.cpp render/Mesh.cpp
  render/MeshRenderer.cpp render/Overlay.cpp render/ParticleRenderer.cpp render/ParticleSystem.cpp
  render/Primitives.cpp render/QuadBatch.cpp render/ProceduralTextures.cpp render/RenderSettings.cpp render/RenderSystem.cpp
  render/RenderTexture.cpp render/Renderer.cpp render/ScreenImageRenderer.cpp render/Screenshot.cpp render/ShaderProgram.cpp
  render/ShaderSources.cpp render/SceneTarget.cpp render/ShadowMap.cpp render/Texture.cpp render/GpuInfo.cpp render/WorldLabel.cpp
  render/WorldLabelCover.cpp render/DeferredMips.cpp)
target_link_libraries(engine PUBLIC SDL2::SDL2 PkgConfig::EPOXY PkgConfig::STB)
if(EMSCRIPTEN)
  # A page cannot block in a loop of its own: the browser drives the frames (WebApplication.cpp).
  set_source_files_properties(render/Application.cpp PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(engine PRIVATE render/WebApplication.cpp)
endif()
