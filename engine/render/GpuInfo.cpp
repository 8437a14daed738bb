#include "engine/render/GpuInfo.h"

#include <epoxy/gl.h>

#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"

namespace engine {

bool GpuInfo::SoftwareRasteriser() {
    static const bool software = [] {
#ifdef __EMSCRIPTEN__
        // WebGL names itself only; the browser's own renderer (SwiftShader where it draws on the
        // CPU) is behind the debug-renderer extension, where the browser offers it.
        char unmasked[256] = {};
        EM_ASM({
            const gl = Module.ctx;
            const ext = gl && gl.getExtension('WEBGL_debug_renderer_info');
            stringToUTF8(ext ? String(gl.getParameter(ext.UNMASKED_RENDERER_WEBGL)) : "", $0, $1);
        }, unmasked, static_cast<int>(sizeof unmasked));
        const std::string name = unmasked;
#else
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string name = renderer ? renderer : "";
#endif
        const bool cpu = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                         name.find("SwiftShader") != std::string::npos;
        if (cpu) Log::Info("software rasteriser ({}): blob shadows instead of the shadow map, no anisotropic filtering", name);
        return cpu;
    }();
    return software;
}

}  // namespace engine
