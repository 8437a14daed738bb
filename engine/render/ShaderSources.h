#pragma once

namespace engine::shaders {

// GLSL 3.30 bodies (the #version line is added when compiling).
extern const char* const kSceneVertex;    ///< lit, unlit and gradient meshes, instanced
extern const char* const kSceneFragment;
extern const char* const kDepthVertex;    ///< shadow map and depth texture, instanced
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;      ///< one triangle over the viewport at the far plane
extern const char* const kSkyFragment;
extern const char* const kParticleVertex; ///< camera-facing quads built on the CPU
extern const char* const kParticleFragment;
extern const char* const kTextVertex;     ///< screen-space glyph quads
extern const char* const kTextFragment;
extern const char* const kPresentVertex;  ///< one triangle over the window, with uvs
extern const char* const kPresentFragment;

}  // namespace engine::shaders
