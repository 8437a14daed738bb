#include "engine/render/GpuInfo.h"

#include <epoxy/gl.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

bool GpuInfo::SoftwareRasteriser() {
    static const bool software = [] {
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string name = renderer ? renderer : "";
        const bool cpu = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
        if (cpu) Log::Info("software rasteriser ({}): blob shadows instead of the shadow map, no anisotropic filtering", name);
        return cpu;
    }();
    return software;
}

}  // namespace engine
