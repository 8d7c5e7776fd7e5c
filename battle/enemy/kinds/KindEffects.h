#pragma once
// The effects a kind makes for itself through the world's effect manager, and gives back when it
// is done with them. Every call is nothing without a manager (a headless world may lack one).
#include <cstdint>
#include <string_view>

#include "battle/enemy/EnemyBaseController.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle::KindEffects {

// The kinds' effects and the rotation most of them are made at.
inline EffectID Id(int32_t value) { return static_cast<EffectID>(value); }
inline const Engine::Vector3 kFacePlayers{0.0f, 180.0f, 0.0f};

Network::Ports::IEffectManager* Manager(const EnemyBaseController& enemy);
// At a world position, on layer "TransparentFX".
Network::Ports::IEffectItem* Create(const EnemyBaseController& enemy, int32_t effectId, const Engine::Vector3& position,
                                    const Engine::Vector3& rotation, const Engine::Vector3& scale);
// Under the enemy, at zero offsets, on layer "TransparentFX".
Network::Ports::IEffectItem* CreateChild(EnemyBaseController& enemy, int32_t effectId);
// The effect's model parts named `partName` take the enemy's colour: each of their renderers its
// own copy of the enemy's attribute material, so that a colour set on one later touches that one
// only. Nothing for no effect, or an enemy of no colour (the parts keep the asset's look). How
// many took one.
int PaintModelParts(EnemyBaseController& enemy, Network::Ports::IEffectItem* effect, std::string_view partName);
// Gives the effect back (stopped, not at once) and forgets it.
void Release(const EnemyBaseController& enemy, Network::Ports::IEffectItem*& item);
// An enemy attack reaches the players' side: the turn player's character shows its damage
// motion (no damage) and the game camera shakes for half a second.
void ShowHitOnTurnPlayer(Engine::World& world);

}  // namespace Ovani::Battle::KindEffects
