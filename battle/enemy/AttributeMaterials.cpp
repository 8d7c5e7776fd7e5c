#include "battle/enemy/AttributeMaterials.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/RecycledFrames.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Ovani::Battle {

std::shared_ptr<Engine::Material> AttributeMaterials::Of(AttributeID attribute) const {
    switch (attribute) {
        case AttributeID::Red: return red;
        case AttributeID::Blue: return blue;
        case AttributeID::Green: return green;
        case AttributeID::Yellow: return yellow;
        case AttributeID::Purple: return purple;
        case AttributeID::Invalid:
        case AttributeID::None: break;
    }
    return nullptr;
}

std::shared_ptr<Engine::Material> NewAssetMaterial(std::string_view name) {
    auto m = std::allocate_shared<Engine::Material>(Engine::RecycledFrames::Allocator<Engine::Material>{});
    m->set_name(std::string(name));
    return m;
}

namespace {

// On the common heap, not recycled blocks: a thread's shared set lives until the thread ends.
std::shared_ptr<Engine::Material> NewMaterial(std::string_view prefix, std::string_view colourName) {
    auto m = std::make_shared<Engine::Material>();
    std::string name(prefix);
    name += '_';
    name += colourName;
    m->set_name(name);
    return m;
}

}  // namespace

AttributeMaterials AttributeMaterials::Named(std::string_view prefix) {
    // Made once a thread for each name and shared by every template of that name: a template
    // only lends its five to be copied (an appearance copies one), so a later battle's templates,
    // and each pooled body of a wave, make none.
    thread_local std::vector<std::pair<std::string, AttributeMaterials>> made;
    for (const auto& [name, materials] : made) {
        if (name == prefix) return materials;
    }
    AttributeMaterials m;
    m.red = NewMaterial(prefix, "Red");
    m.blue = NewMaterial(prefix, "Blue");
    m.green = NewMaterial(prefix, "Green");
    m.yellow = NewMaterial(prefix, "Yellow");
    m.purple = NewMaterial(prefix, "Purple");
    made.emplace_back(std::string(prefix), m);
    return m;
}

bool GiveMaterialCopy(Engine::Renderer* renderer, const std::shared_ptr<Engine::Material>& material) {
    if (!renderer || !material) return false;
    renderer->set_material(std::allocate_shared<Engine::Material>(Engine::RecycledFrames::Allocator<Engine::Material>{}, *material));
    return true;
}

}  // namespace Ovani::Battle
