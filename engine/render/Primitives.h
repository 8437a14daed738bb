#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/render/Mesh.h"

namespace engine {

/// The built-in meshes, by name, each of unit size so templates size them with the scale:
///   "box"       1 x 1 x 1, centred, flat faces
///   "wedge"     a ramp on a 1 x 1 base (y = -0.5) rising along +z to y = +0.5 at z = +0.5
///   "cylinder"  diameter 1, height 1 (y -0.5..0.5), smooth sides, flat caps
///   "cone"      base diameter 1 at y = -0.5, tip at y = +0.5
///   "sphere"    diameter 1
///   "capsule"   diameter 1, height 2 (y -1..1)
///   "torus"     outer diameter 1 in the xz plane, tube diameter 0.25
///   "plane"     1 x 1 in the xz plane facing +y (u along x, v along z)
///   "quad"      1 x 1 in the xy plane facing -z (towards a camera looking along +z)
/// Round shapes take a segment count after a colon for a coarser low-poly look: "cylinder:6".
class Primitives {
public:
    /// Cached by name; throws std::invalid_argument naming the known meshes for a bad name.
    static std::shared_ptr<Mesh> Get(const std::string& name);
    static bool IsKnown(const std::string& name);
    static const std::vector<std::string>& Names();
    /// Drops the cached meshes (their GL copies go with them).
    static void Clear();

    static Mesh Box();
    static Mesh Wedge();
    static Mesh Cylinder(int segments);
    static Mesh Cone(int segments);
    static Mesh Sphere(int segments);
    static Mesh Capsule(int segments);
    static Mesh Torus(int segments);
    static Mesh Plane();
    static Mesh Quad();
};

/// A mesh field in data: one of Primitives' names, checked when loaded.
struct MeshName {
    std::string value = "box";
};
template <> struct Codec<MeshName> {
    static void Read(MeshName& out, const Json& j, LoadContext& ctx);
    static Json Write(const MeshName& v) { return v.value; }
};

}  // namespace engine
