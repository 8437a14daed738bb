#pragma once

namespace engine {

/// What the GL driver of the current context is, for choices a weak device needs.
class GpuInfo {
public:
    /// Mesa's software rasterisers (llvmpipe, softpipe) and a browser's SwiftShader: every fragment
    /// is CPU time.
    /// Asked once per process (needs a current context the first time).
    static bool SoftwareRasteriser();
};

}  // namespace engine
