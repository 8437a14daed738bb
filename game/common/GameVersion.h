#pragma once

namespace kitrace {

/// The application version string shown on the start screens (the build number comes from the manifest).
const char* ApplicationVersion();

}  // namespace kitrace
