#pragma once

namespace engine::attrib {

// Vertex attribute slots shared by the meshes and every shader.
constexpr unsigned kPosition = 0;
constexpr unsigned kNormal = 1;
constexpr unsigned kUv = 2;
constexpr unsigned kModel0 = 3;   ///< per-instance model matrix, columns in 3..6
constexpr unsigned kNormal0 = 7;  ///< per-instance normal matrix, columns in 7..9

}  // namespace engine::attrib
