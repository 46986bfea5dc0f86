// What the game sets on the things drawn in the 3D world: the mesh an object shows
// (MeshHolder), the materials it is drawn with (Renderer, one material per part of
// the mesh) and flat pictures standing in the world (SpriteRenderer). Jobs swap meshes
// and materials when the player picks another item, paint planes and show emoji; the
// engine's renderer (or, headless, the trace) reads what they set.
//
// Meshes and materials are resources ("Meshes/ax0", "Materials/ax0a"). Their files
// are described in engine/physics3d/render_data.h.
#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/resources.h"

namespace platform {

// The mesh an object shows; a Renderer on the same object draws it, and a
// MeshCollider with no mesh of its own takes its shape from it.
class MeshHolder : public Component {
public:
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    // None leaves the object with nothing to draw.
    void setMesh(std::shared_ptr<const Mesh> mesh);

    std::unique_ptr<Component> copy() const override;

private:
    std::shared_ptr<const Mesh> mesh_;
};

// Draws the object's mesh: slot k of the material list colours part (submesh) k.
// The list is handed over whole, both ways: take a copy with materials(), change
// slots, give it back with setMaterials(). A slot may be empty (none), which is what
// a material path that loaded nothing leaves there.
class Renderer : public Component {
public:
    const std::vector<std::shared_ptr<const Material>>& materials() const { return materials_; }
    void setMaterials(std::vector<std::shared_ptr<const Material>> materials);

    // Slot 0, or none when the list is empty.
    std::shared_ptr<const Material> material() const;
    // Puts this very material (shared, not a copy) into slot 0; an empty list gets
    // one slot.
    void setMaterial(std::shared_ptr<const Material> material);

    // A disabled renderer draws nothing; the object itself stays.
    void setEnabled(bool enabled) override;

    std::unique_ptr<Component> copy() const override;

private:
    std::vector<std::shared_ptr<const Material>> materials_;
};

// A flat picture in the world (a customer's emoji). Disabling hides it.
class SpriteRenderer : public Component {
public:
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<const Sprite> sprite);

    void setEnabled(bool enabled) override;

    std::unique_ptr<Component> copy() const override;

private:
    std::shared_ptr<const Sprite> sprite_;
};

}  // namespace platform
