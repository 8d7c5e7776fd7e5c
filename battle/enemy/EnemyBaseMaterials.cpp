// The enemy's colour: its renderers' own copies of its attribute's material.
#include "battle/enemy/EnemyBaseController.h"
#include "engine/core/Coverage.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Ovani::Battle {

// Without a material for the attribute the renderers keep what they have.
void EnemyBaseController::InitAttributeMaterial() {
    if (const auto material = GetAttributeMaterial()) SetMaterial(material);
}

// Each renderer gets its own copy, so a damage flash written to this enemy's material does not
// colour others of the same attribute.
void EnemyBaseController::SetMaterial(const std::shared_ptr<Engine::Material>& material) {
    GiveMaterialCopy(meshRenderer.get(), material);
    GiveMaterialCopy(skinnedMeshRenderer.get(), material);
}

bool EnemyBaseController::GiveMaterialCopy(Engine::Renderer* renderer, const std::shared_ptr<Engine::Material>& material) {
    // The qualifier is needed: unqualified, the name would find this method and call itself
    // without end.
    if (!Battle::GiveMaterialCopy(renderer, material)) return false;
    ++attributeMaterialCopies;
    Engine::Coverage::NoteInCurrent(Engine::Coverage::Family::Piece, "EnemyAttributeMaterial");
    return true;
}

}  // namespace Ovani::Battle
