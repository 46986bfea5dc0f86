// The rendering components the game sets, and their trace events: "mesh.set",
// "materials.set", "sprite.set" and "renderer.enabled", each with the object's path.
// Objects still being built (a scene or prefab being read) are not traced.
#include "platform/rendering.h"

#include "engine/object_tree.h"
#include "engine/world.h"
#include "platform/object.h"

namespace platform {

namespace {

// Takes the fields by value because the object's path is added here, so each setter passes only
// its own values. The setters store the new value before calling this, so the change stands even
// when nothing is traced.
void traceChange(const Component& component, engine::TraceEvent event, nlohmann::json fields) {
    if (!engine::ObjectTree::live(component.object())) return;
    fields["object"] = engine::ObjectTree::pathOf(component.object());
    engine::World::current().trace().add(event, std::move(fields));
}

// An empty pointer becomes JSON null, so clearing a mesh shows as null, and an empty material slot
// keeps its place in the traced list.
nlohmann::json pathOrNull(const std::shared_ptr<const Resource>& resource) {
    return resource ? nlohmann::json(resource->path()) : nlohmann::json();
}

}  // namespace

void MeshHolder::setMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    traceChange(*this, engine::TraceEvent::MeshSet, {{"mesh", pathOrNull(mesh_)}});
}

std::unique_ptr<Component> MeshHolder::copy() const {
    auto made = std::make_unique<MeshHolder>();
    // Assigned directly, since setMesh would trace a change; both holders then share the one const
    // mesh.
    made->mesh_ = mesh_;
    return made;
}

void Renderer::setMaterials(std::vector<std::shared_ptr<const Material>> materials) {
    materials_ = std::move(materials);
    nlohmann::json paths = nlohmann::json::array();
    for (const auto& m : materials_) paths.push_back(pathOrNull(m));
    traceChange(*this, engine::TraceEvent::MaterialsSet, {{"materials", std::move(paths)}});
}

std::shared_ptr<const Material> Renderer::material() const { return materials_.empty() ? nullptr : materials_.front(); }

// Changes the first slot of a copied list and hands it to setMaterials, so the event lists every
// slot. With slots {a, b}, setting c gives {c, b}; with no slots the list first grows to one.
void Renderer::setMaterial(std::shared_ptr<const Material> material) {
    auto list = materials_;
    if (list.empty()) list.resize(1);
    list.front() = std::move(material);
    setMaterials(std::move(list));
}

void Renderer::setEnabled(bool enabled) {
    // Setting the present value again leaves no event, unlike setMaterials, which traces each
    // call.
    if (enabled == this->enabled()) return;
    Component::setEnabled(enabled);
    traceChange(*this, engine::TraceEvent::RendererEnabled, {{"enabled", enabled}});
}

std::unique_ptr<Component> Renderer::copy() const {
    auto made = std::make_unique<Renderer>();
    made->materials_ = materials_;
    return made;
}

void SpriteRenderer::setSprite(std::shared_ptr<const Sprite> sprite) {
    sprite_ = std::move(sprite);
    traceChange(*this, engine::TraceEvent::SpriteSet, {{"sprite", pathOrNull(sprite_)}});
}

void SpriteRenderer::setEnabled(bool enabled) {
    if (enabled == this->enabled()) return;
    Component::setEnabled(enabled);
    // Shares its event with Renderer, so the trace alone does not tell which of the two kinds was
    // switched.
    traceChange(*this, engine::TraceEvent::RendererEnabled, {{"enabled", enabled}});
}

std::unique_ptr<Component> SpriteRenderer::copy() const {
    auto made = std::make_unique<SpriteRenderer>();
    made->sprite_ = sprite_;
    return made;
}

}  // namespace platform
