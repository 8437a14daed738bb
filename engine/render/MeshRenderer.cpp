/*
 * Ties a scene object to a mesh looked up by name and to a list of materials that may be shared
 * with other renderers. The mesh is looked up lazily and again whenever the name differs from the
 * one last resolved. Reading through sharedMaterial leaves the sharing intact, while GetMaterial
 * and GetMaterials pass through OwnCopy, which puts a private copy into the slot before handing it
 * out.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/assets/Assets.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/InstanceList.h"
#include "engine/render/Material.h"

namespace engine {

ENGINE_COMPONENT(MeshRenderer, Component) {
    b.Field("mesh", &MeshRenderer::meshName);
    b.Field("materials", &MeshRenderer::materials);
    b.Field("castShadows", &MeshRenderer::castShadows);
    b.Field("receiveShadows", &MeshRenderer::receiveShadows);
}

MeshRenderer::MeshRenderer() { InstanceList<MeshRenderer>::Add(this); }
MeshRenderer::~MeshRenderer() { InstanceList<MeshRenderer>::Remove(this); }

const std::shared_ptr<Mesh>& MeshRenderer::mesh() {
    // meshName is a public field that can change without SetMesh, so the name is compared on each
    // call.
    if (!mesh_ || meshResolved_ != meshName.value) {
        mesh_ = Primitives::Get(meshName.value);
        meshResolved_ = meshName.value;
    }
    return mesh_;
}

void MeshRenderer::SetMesh(const std::string& name) {
    // The lookup comes first: if it throws for an unknown name, the old mesh and both names stay
    // as they were.
    mesh_ = Primitives::Get(name);
    meshName.value = meshResolved_ = name;
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return materials.empty() ? nullptr : materials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty()) materials.push_back(std::move(m));
    else materials.front() = std::move(m);
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
    materials = std::move(ms);
}

// Returns a reference into `materials`, good only until that vector is resized or replaced.
std::shared_ptr<Material>& MeshRenderer::OwnCopy(std::size_t slot) {
    ownCopies_.resize(materials.size());
    // A slot is ours only while it still holds the copy we made: whoever assigns `materials`
    // (or shares a material) gets a fresh copy on the next write access.
    if (!materials[slot] || materials[slot] != ownCopies_[slot].lock()) {
        // The copy has its own property values but points at the same textures. A null slot
        // becomes a default material.
        auto copy = materials[slot] ? std::make_shared<Material>(*materials[slot]) : std::make_shared<Material>();
        copy->name += " (Instance)";
        // Held weakly, so a copy that has been replaced in `materials` is not kept alive from
        // here.
        ownCopies_[slot] = copy;
        materials[slot] = std::move(copy);
    }
    return materials[slot];
}

std::shared_ptr<Material> MeshRenderer::GetMaterial() {
    // The null entry gives OwnCopy a slot to fill.
    if (materials.empty()) materials.push_back(nullptr);
    return OwnCopy(0);
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::GetMaterials() {
    for (std::size_t i = 0; i < materials.size(); ++i) OwnCopy(i);
    return materials;
}

Bounds MeshRenderer::worldBounds() { return mesh()->bounds().Transformed(transform()->localToWorldMatrix()); }

}  // namespace engine
