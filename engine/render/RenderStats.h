#pragma once

namespace engine {

/// What the last drawn frame cost, for the debug overlay.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
    int renderers = 0;        ///< mesh renderers drawn by cameras (after culling)
    int shadowCasters = 0;
    int shadowPasses = 0;     ///< cameras that drew the sun's shadow map
    int blobShadows = 0;      ///< soft discs drawn instead of the map
    int particles = 0;
    int labels = 0;
    float sceneScale = 1;     ///< share of the window's size (each side) the scene was drawn at
    double cpuMilliseconds = 0;  ///< main-thread time spent building and issuing the frame

    /// The most recent frame's figures (zero before the first draw).
    static const RenderStats& Last();
    static void SetLast(const RenderStats& s);
};

}  // namespace engine
