/*
 * Keeps a renderer's material slots in two parallel arrays: shared_ holds the pointers, and
 * instanced_ tells which slots already count as this renderer's own. Reading through material() or
 * materials() copies an unflagged material once and flags its slot; the setters replace pointer
 * and flag together, so both arrays keep one length.
 */
#include "engine/render/Renderer.h"
#include <iterator>

namespace Engine {

std::shared_ptr<Material> Renderer::material() {
    if (shared_.empty()) return nullptr;
    if (!instanced_[0] && shared_[0]) {
        auto copy = std::make_shared<Material>(*shared_[0]);
        copy->set_name(shared_[0]->name() + " (Instance)");
        shared_[0] = std::move(copy);
        instanced_[0] = true;
    }
    return shared_[0];
}

void Renderer::set_material(std::shared_ptr<Material> m) {
    if (shared_.empty()) {
        shared_.push_back(nullptr);
        instanced_.push_back(false);
    }
    shared_[0] = std::move(m);
    // Counts as the renderer's own at once, so material() returns m itself, not a copy.
    instanced_[0] = true;
}

void Renderer::set_sharedMaterial(std::shared_ptr<Material> m) {
    if (shared_.empty()) {
        shared_.push_back(nullptr);
        instanced_.push_back(false);
    }
    shared_[0] = std::move(m);
    instanced_[0] = false;
}

const Renderer::Materials& Renderer::materials() {
    for (size_t i = 0; i < shared_.size(); ++i) {
        if (!instanced_[i] && shared_[i]) {
            shared_[i] = std::make_shared<Material>(*shared_[i]);
            instanced_[i] = true;
        }
    }
    return shared_;
}

void Renderer::set_sharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    shared_.assign(std::make_move_iterator(m.begin()), std::make_move_iterator(m.end()));
    instanced_.assign(shared_.size(), false);
}

// The flags start false even where the source's were true, so the new renderer's first material()
// makes a copy instead of handing out the source's instance.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      sortingOrder(other.sortingOrder),
      shadowCastingMode(other.shadowCastingMode),
      receiveShadows(other.receiveShadows),
      lightmapIndex(other.lightmapIndex),
      lightmapScaleOffset(other.lightmapScaleOffset),
      shared_(other.shared_),
      instanced_(other.shared_.size(), false),
      propertyBlock_(other.propertyBlock_) {}

}  // namespace Engine
