/*
 * Gives skill routines short calls for making and stopping effects and for shaking the game
 * camera. The calls that need a service look it up in the world at that moment; without it nothing
 * is created or shaken, so a caller must expect a null effect item.
 */
#include "battle/enemyskill/EnemySkillEffects.h"

namespace Ovani::Battle::EnemySkill {

namespace {
using Network::Ports::IEffectItem;
using Network::Ports::IEffectManager;
const Engine::Vector3 kUnitScale(1.0f, 1.0f, 1.0f);
}  // namespace

IEffectItem* CreateEffect(Engine::World& world, int32_t effectId, const Engine::Vector3& position) {
    IEffectManager* effects = world.Find<IEffectManager>();
    return effects ? effects->Create(static_cast<EffectID>(effectId), position, Engine::Vector3(), kUnitScale, "TransparentFX") : nullptr;
}

IEffectItem* CreateAttachedEffect(Engine::World& world, int32_t effectId, Network::Ports::IFieldObject& parent,
                                  const Engine::Vector3& offset) {
    IEffectManager* effects = world.Find<IEffectManager>();
    return effects ? effects->CreateWithParent(static_cast<EffectID>(effectId), &parent, offset, Engine::Vector3(), kUnitScale,
                                               "TransparentFX")
                   : nullptr;
}

// Takes the pointer by reference so that it can clear the caller's own copy; a second stop then
// returns at the first test instead of touching an item already given back.
void StopEffect(Engine::World& world, IEffectItem*& item) {
    if (!item) return;
    if (IEffectManager* effects = world.Find<IEffectManager>()) {
        effects->Destroy(item, true, false);
    } else {
        item->Stop();
    }
    item = nullptr;
}

BattlePorts::CameraShake GroundShake(float duration, float velocity, float interval, float axisVelocity) {
    BattlePorts::CameraShake shake;
    shake.duration = duration;
    shake.velocity = velocity;
    shake.interval = interval;
    // One value serves both ground axes, and velocityY keeps the record's default.
    shake.velocityX = shake.velocityZ = axisVelocity;
    shake.insideUnitRangeX = 1.0f;
    shake.insideUnitRangeZ = 1.0f;
    return shake;
}

void ShakeGameCamera(Engine::World& world, const BattlePorts::CameraShake& shake) {
    if (auto* cameras = world.Find<BattlePorts::ITurnCameras>()) cameras->ShakeGameCamera(shake);
}

}  // namespace Ovani::Battle::EnemySkill
