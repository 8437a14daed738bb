/*
 * Gathers the visible mesh renderers for one pass and turns them into instanced batches. Each
 * survivor of the layer and frustum tests adds one instance and an item per material slot. The
 * items are split into opaque and transparent, sorted, and written out as batches while the
 * instance data is copied into the same order. A batch is then just a range of `instances`, so the
 * two must be kept in step.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cfloat>
#include <tuple>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/InstanceList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// Against each plane, d is the centre's signed distance and r the box's reach towards the plane; d
// + r < 0 means even the nearest corner is outside. For plane (1, 0, 0, 1), centre x = -3 and
// extent 1 give -2 + 1 = -1, so the box is culled. The planes needn't be normalised, since d and r
// scale alike. A box outside near a frustum corner can still pass.
bool BoundsInFrustum(const Bounds& b, const Matrix4& m) {
    // Planes from the rows of the matrix (Gribb and Hartmann): row3 +- row0..2.
    const Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const Vector4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    const Vector3 c = b.center(), e = b.extents();
    for (const Vector4& p : planes) {
        const float d = glm::dot(Vector3(p), c) + p.w;
        const float r = std::abs(p.x) * e.x + std::abs(p.y) * e.y + std::abs(p.z) * e.z;
        if (d + r < 0) return false;
    }
    return true;
}

namespace {

// One material slot of one renderer. `instance` indexes the list as collected, before it is
// reordered; `renderer` and `slot` lead back to the shared pointers the batch will hold.
struct Item {
    Mesh* mesh;
    Material* material;
    bool mirrored, receive;
    float distance;
    int instance;
    MeshRenderer* renderer;
    std::size_t slot;
};

InstanceData MakeInstance(const Matrix4& model) {
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: scaling x
    // by 2 scales a normal's x by 0.5.
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
    return {model, n[0], n[1], n[2]};
}

}  // namespace

void DrawList::Build(const Matrix4& viewProj, const Vector3& eye, int layerMask, Purpose purpose) {
    instances.clear();
    opaque.clear();
    transparent.clear();
    renderersSeen = 0;
    // Starts inside out, so that the first box encapsulated sets both corners.
    bounds = Bounds{Vector3(FLT_MAX), Vector3(-FLT_MAX)};
    const bool shadows = purpose == Purpose::ShadowCasters;
    std::vector<Item> items;
    for (MeshRenderer* r : InstanceList<MeshRenderer>::Items()) {
        if (!r->isActiveAndEnabled() || r->materials.empty()) continue;
        if (shadows && !r->castShadows) continue;
        if (!(layerMask & (1 << (r->sceneObject()->layer & 31)))) continue;
        const Matrix4& model = r->transform()->localToWorldMatrix();
        const Bounds wb = r->mesh()->bounds().Transformed(model);
        if (!BoundsInFrustum(wb, viewProj)) continue;
        ++renderersSeen;
        bounds.Encapsulate(wb);
        const int instance = static_cast<int>(instances.size());
        instances.push_back(MakeInstance(model));
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        const float distance = glm::length(wb.center() - eye);
        for (std::size_t s = 0; s < r->materials.size(); ++s) {
            Material* m = r->materials[s].get();
            if (!m) continue;
            if (shadows && m->transparent) continue;
            // Shadow items drop everything but the mesh from the sort key, so casters sharing a
            // mesh merge into one batch whatever their materials.
            items.push_back({r->mesh().get(), shadows ? nullptr : m, mirrored && !shadows,
                             shadows || r->receiveShadows, distance, instance, r, s});
        }
    }
    // Opaque: group by material, then mesh, so that state changes and draw calls stay few.
    auto key = [](const Item& i) { return std::make_tuple(i.material, i.mesh, i.mirrored, i.receive); };
    // Pointer order carries no meaning; it only brings equal keys together, which merging relies
    // on.
    std::vector<Item> solid, clear;
    for (const Item& i : items) ((i.material && i.material->transparent) ? clear : solid).push_back(i);
    std::stable_sort(solid.begin(), solid.end(), [&](const Item& a, const Item& b) { return key(a) < key(b); });
    std::stable_sort(clear.begin(), clear.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });

    // Batches need their instances contiguous: re-emit the instance data in batch order.
    std::vector<InstanceData> ordered;
    ordered.reserve(solid.size() + clear.size());
    // Merging compares with the last batch only. Sorted items A, A, B become a batch at 0 with two
    // instances and one at 2 with one. A renderer with several materials has its instance data
    // copied once per slot.
    auto emit = [&](const std::vector<Item>& list, std::vector<DrawBatch>& out, bool merge) {
        for (const Item& i : list) {
            if (merge && !out.empty()) {
                DrawBatch& last = out.back();
                if (last.mesh.get() == i.mesh && last.material.get() == i.material && last.mirrored == i.mirrored &&
                    last.receiveShadows == i.receive) {
                    ordered.push_back(instances[static_cast<std::size_t>(i.instance)]);
                    ++last.instanceCount;
                    continue;
                }
            }
            DrawBatch b;
            b.mesh = i.renderer->mesh();
            if (i.material) b.material = i.renderer->materials[i.slot];
            b.mirrored = i.mirrored;
            b.receiveShadows = i.receive;
            b.firstInstance = static_cast<int>(ordered.size());
            b.instanceCount = 1;
            b.distance = i.distance;
            ordered.push_back(instances[static_cast<std::size_t>(i.instance)]);
            out.push_back(std::move(b));
        }
    };
    emit(solid, opaque, true);
    emit(clear, transparent, false);  // back to front, one by one
    instances = std::move(ordered);
    // Nothing was collected, so the inside-out start box must not reach the caller.
    if (renderersSeen == 0) bounds = Bounds{};
}

}  // namespace engine
