/*
 * Builds the unit-size meshes in code and hands them out by name from a shared cache. Each shape
 * function fills a Builder, either with flat faces that own their vertices or through Revolve,
 * which spins a profile around the y axis. Finish then winds the triangles to match the normals
 * and moves the mesh out, so the normals have to be right before it runs. On a cache miss, Get
 * lets ParseName split off the segment count and calls the matching shape function. IsKnown and
 * the MeshName codec use the same ParseName, so a name accepted at load time is accepted by Get
 * too.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace engine {
namespace {

constexpr float kTau = 2.0f * math::kPi;

// Gathers one mesh. Finish moves it out, so a Builder serves for a single shape.
struct Builder {
    Mesh mesh;
    std::uint32_t Add(Vector3 p, Vector3 n, Vector2 uv) {
        // Normalising here lets callers pass a plain cross product or a slope such as (1, 0.5).
        // The normal must not have zero length, so faces need a real area.
        mesh.vertices.push_back({p, glm::normalize(n), uv});
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    }
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    /// A flat quad a-b-c-d (in order around it) with its own vertices.
    void FlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        const Vector3 n = glm::cross(b - a, c - a);
        const auto i0 = Add(a, n, {0, 0}), i1 = Add(b, n, {1, 0}), i2 = Add(c, n, {1, 1}), i3 = Add(d, n, {0, 1});
        Tri(i0, i1, i2);
        Tri(i0, i2, i3);
    }
    void FlatTri(Vector3 a, Vector3 b, Vector3 c) {
        const Vector3 n = glm::cross(b - a, c - a);
        // The three Add calls may run in any order, but each corner still gets the index of its
        // own vertex.
        Tri(Add(a, n, {0, 0}), Add(b, n, {1, 0}), Add(c, n, {0.5f, 1}));
    }
    /// A flat disc at height y facing +y or -y.
    void Cap(int segments, float y, float radius, bool up) {
        const Vector3 n(0, up ? 1.0f : -1.0f, 0);
        const auto centre = Add({0, y, 0}, n, {0.5f, 0.5f});
        // One rim vertex more than there are segments: the last repeats the first position and
        // closes the fan. The rim is not shared with the sides, which keeps the edge between them
        // sharp.
        for (int i = 0; i <= segments; ++i) {
            const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
            const float c = std::cos(a), s = std::sin(a);
            const auto v = Add({c * radius, y, s * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
            if (i > 0) Tri(centre, v - 1, v);
        }
    }
    /// Flat faces of a convex solid: turn each face normal away from a point inside.
    void NormalsAwayFrom(Vector3 inside) {
        // All corners of a flat face give the same sign, so a face flips as a whole. The box's -z
        // face starts with normal (0, 0, 1); its corner (-0.5, -0.5, -0.5) gives a dot product of
        // -0.5, and the normal becomes (0, 0, -1).
        for (Vertex& v : mesh.vertices)
            if (glm::dot(v.normal, v.position - inside) < 0.0f) v.normal = -v.normal;
    }
    Mesh Finish(const std::string& name) {
        mesh.name = name;
        mesh.OrientTrianglesToNormals();
        mesh.Changed();
        return std::move(mesh);
    }
};

/// A surface of revolution around y from a profile of (radius, y, normal radius, normal y).
void Revolve(Builder& b, const std::vector<Vector4>& profile, int segments, float vStart = 0.0f, float vEnd = 1.0f) {
    // Indices are offset by the vertices already present, so a surface can be added to a Builder
    // that isn't empty.
    const auto base = static_cast<std::uint32_t>(b.mesh.vertices.size());
    const int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r) {
        const Vector4 p = profile[static_cast<std::size_t>(r)];
        // v advances evenly by row, not by distance along the profile. The division needs at least
        // two rows.
        const float v = vStart + (vEnd - vStart) * static_cast<float>(r) / static_cast<float>(rows - 1);
        // The first and last columns share positions but have u = 0 and u = 1, so the texture
        // doesn't run backwards across the seam.
        for (int i = 0; i <= segments; ++i) {
            const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
            const float c = std::cos(a), s = std::sin(a);
            b.Add({c * p.x, p.y, s * p.x}, {c * p.z, p.w, s * p.z},
                  {static_cast<float>(i) / static_cast<float>(segments), v});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r)
        for (int i = 0; i < segments; ++i) {
            // a is on row r and c is directly above it in the next row. With 24 segments the
            // stride is 25, so row 1, column 3 gives a = base + 28 and c = base + 53.
            const std::uint32_t a = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(i);
            const std::uint32_t c = a + stride;
            // Skip the empty triangles where the profile meets the axis.
            if (profile[static_cast<std::size_t>(r)].x > 0.0f) b.Tri(a, a + 1, c + 1);
            if (profile[static_cast<std::size_t>(r + 1)].x > 0.0f) b.Tri(a, c + 1, c);
        }
}

int SegmentsOf(const std::string& name, int fallback) {
    const auto colon = name.find(':');
    if (colon == std::string::npos) return fallback;
    // std::stoi throws on text without a number, so ParseName checks the digits before it calls
    // this.
    return std::stoi(name.substr(colon + 1));
}

}  // namespace

Mesh Primitives::Box() {
    Builder b;
    const float h = 0.5f;
    const Vector3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                          {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    b.FlatQuad(p[0], p[1], p[2], p[3]);  // -z
    b.FlatQuad(p[5], p[4], p[7], p[6]);  // +z
    b.FlatQuad(p[4], p[0], p[3], p[7]);  // -x
    b.FlatQuad(p[1], p[5], p[6], p[2]);  // +x
    // v runs towards -z on top, as the road tiling numbers expect: then one piece's far end
    // meets the next piece's near end on the same texture row.
    b.FlatQuad(p[7], p[6], p[2], p[3]);  // +y
    b.FlatQuad(p[4], p[5], p[1], p[0]);  // -y
    b.NormalsAwayFrom({0, 0, 0});
    return b.Finish("box");
}

Mesh Primitives::Wedge() {
    Builder b;
    const float h = 0.5f;
    b.FlatQuad({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h});  // the slope
    b.FlatQuad({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h});    // back wall
    b.FlatQuad({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}); // bottom
    b.FlatTri({-h, -h, -h}, {-h, h, h}, {-h, -h, h});
    b.FlatTri({h, -h, -h}, {h, -h, h}, {h, h, h});
    // The origin would not do as the inside point: it lies on the slope's plane y = z, where the
    // dot product is 0 and the slope's normal, computed as (0, -1, 1), would stay pointing into
    // the solid.
    b.NormalsAwayFrom({0, -1.0f / 6.0f, 1.0f / 6.0f});  // the prism's centroid
    return b.Finish("wedge");
}

Mesh Primitives::Cylinder(int segments) {
    Builder b;
    Revolve(b, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, segments);
    b.Cap(segments, 0.5f, 0.5f, true);
    b.Cap(segments, -0.5f, 0.5f, false);
    return b.Finish("cylinder");
}

Mesh Primitives::Cone(int segments) {
    Builder b;
    // Slope normal of a cone of radius 0.5 and height 1: (1, 0.5) normalised.
    Revolve(b, {{0.5f, -0.5f, 1, 0.5f}, {0.0f, 0.5f, 1, 0.5f}}, segments);
    b.Cap(segments, -0.5f, 0.5f, false);
    return b.Finish("cone");
}

Mesh Primitives::Sphere(int segments) {
    Builder b;
    std::vector<Vector4> profile;
    // 24 segments give 16 rings; the minimum of 3 takes over for very coarse spheres.
    const int rings = std::max(3, segments * 2 / 3);
    for (int r = 0; r <= rings; ++r) {
        const float phi = math::kPi * static_cast<float>(r) / static_cast<float>(rings);
        // The negated cosine starts the profile at the bottom pole, so v = 0 is at the bottom.
        const float s = std::sin(phi), c = -std::cos(phi);
        profile.push_back({0.5f * s, 0.5f * c, s, c});
    }
    Revolve(b, profile, segments);
    return b.Finish("sphere");
}

Mesh Primitives::Capsule(int segments) {
    Builder b;
    std::vector<Vector4> profile;
    // The equator is pushed by both loops, at y = -0.5 and y = 0.5, and the band between those two
    // rows is the straight side. With 24 segments, half is 6 and there are 14 rows, so that side
    // takes only 1/13 of v.
    const int half = std::max(2, segments / 4);
    for (int r = 0; r <= half; ++r) {  // lower cap, from the bottom pole to the equator
        const float phi = 0.5f * math::kPi * static_cast<float>(r) / static_cast<float>(half);
        profile.push_back({0.5f * std::sin(phi), -0.5f - 0.5f * std::cos(phi), std::sin(phi), -std::cos(phi)});
    }
    for (int r = 0; r <= half; ++r) {  // upper cap, from the equator to the top pole
        const float phi = 0.5f * math::kPi * static_cast<float>(r) / static_cast<float>(half);
        profile.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    Revolve(b, profile, segments);
    return b.Finish("capsule");
}

Mesh Primitives::Torus(int segments) {
    Builder b;
    const float major = 0.375f, minor = 0.125f;
    const int tube = std::max(6, segments / 2);
    std::vector<Vector4> profile;
    // The last row repeats the first so that v can run from 0 to 1 around the tube. The radius
    // stays within 0.25 to 0.5 and never meets the axis, so no triangles are skipped.
    for (int r = 0; r <= tube; ++r) {
        const float a = kTau * static_cast<float>(r) / static_cast<float>(tube);
        profile.push_back({major + minor * std::cos(a), minor * std::sin(a), std::cos(a), std::sin(a)});
    }
    Revolve(b, profile, segments);
    return b.Finish("torus");
}

Mesh Primitives::Plane() {
    Builder b;
    // The normal is given outright because a flat sheet has no inside to turn it away from; the
    // cross product of these corners would point down.
    const Vector3 n(0, 1, 0);
    const auto a = b.Add({-0.5f, 0, -0.5f}, n, {0, 0}), c = b.Add({0.5f, 0, -0.5f}, n, {1, 0});
    const auto d = b.Add({0.5f, 0, 0.5f}, n, {1, 1}), e = b.Add({-0.5f, 0, 0.5f}, n, {0, 1});
    b.Tri(a, c, d);
    b.Tri(a, d, e);
    return b.Finish("plane");
}

Mesh Primitives::Quad() {
    Builder b;
    const Vector3 n(0, 0, -1);
    const auto a = b.Add({-0.5f, -0.5f, 0}, n, {0, 0}), c = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    const auto d = b.Add({0.5f, 0.5f, 0}, n, {1, 1}), e = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Tri(a, c, d);
    b.Tri(a, d, e);
    return b.Finish("quad");
}

const std::vector<std::string>& Primitives::Names() {
    static const std::vector<std::string> names = {"box", "wedge", "cylinder", "cone", "sphere",
                                                   "capsule", "torus", "plane", "quad"};
    return names;
}

namespace {
std::map<std::string, std::shared_ptr<Mesh>>& MeshCache() {
    // Keyed by the full requested name, so "cylinder" and "cylinder:24" are separate entries with
    // the same geometry.
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    return cache;
}

// The outputs are meaningful only when this returns true.
bool ParseName(const std::string& name, std::string& base, int& segments) {
    const auto colon = name.find(':');
    base = name.substr(0, colon);
    const auto& names = Primitives::Names();
    if (std::find(names.begin(), names.end(), base) == names.end()) return false;
    if (colon == std::string::npos) { segments = 24; return true; }
    const bool round = base == "cylinder" || base == "cone" || base == "sphere" || base == "capsule" || base == "torus";
    const std::string digits = name.substr(colon + 1);
    // At most three digits, so the conversion can't overflow and signs or spaces are refused.
    // "box:8" and "sphere:" both fail here.
    if (!round || digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    segments = SegmentsOf(name, 24);
    return segments >= 3 && segments <= 128;
}
}  // namespace

bool Primitives::IsKnown(const std::string& name) {
    std::string base;
    int segments = 0;
    return ParseName(name, base, segments);
}

std::shared_ptr<Mesh> Primitives::Get(const std::string& name) {
    auto& cache = MeshCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string base;
    int segments = 0;
    if (!ParseName(name, base, segments))
        throw std::invalid_argument("unknown mesh \"" + name +
                                    "\" (box, wedge, plane, quad, or cylinder, cone, sphere, capsule, torus with an "
                                    "optional \":segments\" of 3..128)");
    // Quad is the fallthrough, so a name added to Names needs its own branch here or it comes out
    // as a quad.
    Mesh m = base == "box" ? Box() : base == "wedge" ? Wedge() : base == "cylinder" ? Cylinder(segments)
           : base == "cone" ? Cone(segments) : base == "sphere" ? Sphere(segments)
           : base == "capsule" ? Capsule(segments) : base == "torus" ? Torus(segments)
           : base == "plane" ? Plane() : Quad();
    // Replaces the plain name set by Finish, so a mesh made for "cylinder:8" carries its segment
    // count.
    m.name = name;
    auto mesh = std::make_shared<Mesh>(std::move(m));
    cache.emplace(name, mesh);
    // Callers with the same name share one mesh, so a change made through this pointer shows up
    // for all of them.
    return mesh;
}

// Only the cache's references go; a mesh still held elsewhere lives on, and the next Get builds a
// new one.
void Primitives::Clear() { MeshCache().clear(); }

void Codec<MeshName>::Read(MeshName& out, const Json& j, LoadContext& ctx) {
    // The type test comes first, so get<std::string>() in this condition only runs on a string.
    // Checking parses the name without building a mesh.
    if (!j.is_string() || !Primitives::IsKnown(j.get<std::string>()))
        ctx.Fail("a mesh name: box, wedge, plane, quad, or cylinder, cone, sphere, capsule, torus (optionally "
                 "\"cylinder:8\" for 8 segments)");
    out.value = j.get<std::string>();
}

}  // namespace engine
