/*
 * Runs a summoned cup enemy for two object ids that share this class and differ in the asset name
 * their clips are built and looked up by. Each state entry lets the base class act first and then
 * starts the matching clip. The tea effect is made or replayed on appearing and on resuming, and
 * is destroyed with the object. IsTargetCup is lowered at those same two moments and raised only
 * by the manager's exit-player-change moment, which Start subscribes to.
 */
#include "battle/enemy/kinds/EnemyBakuTeaCupController.h"

#include <fmt/format.h>

#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyClipTemplate.h"
#include "battle/enemy/kinds/KindAssets.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

namespace {

using Cup = EnemyBakuTeaCupController;

constexpr SoundID kSeGlassyAppear = static_cast<SoundID>(50097);  // se_enemy_glassy_common_appear
constexpr SoundID kSeGlassyDelete = static_cast<SoundID>(50098);  // se_enemy_glassy_common_delete
constexpr EffectID kTeaEffect = static_cast<EffectID>(196);       // EnemyBakuTeaCup

Engine::SceneObject* BuildCup(Engine::Scene& scene, const char* part) {
    return EnemyKindTemplates::Build<Cup>(
        scene, "EnemyBakuTeaCup", KindAssets::Clips(part, {{"_appear", 0.5f}, {"_damage", 0.5f}, {"_dead", 0.5f}, {"_wait", 1.0f, true}}),
        Engine::Vector3(1.0f, 1.0f, 1.0f));
}

}  // namespace

Engine::SceneObject* Cup::BuildTemplate(Engine::Scene& scene) { return BuildCup(scene, "enm001004103"); }
Engine::SceneObject* Cup::BuildHighTemplate(Engine::Scene& scene) { return BuildCup(scene, "enm001004203"); }

// Any id other than kObjectId takes the second name, not kHighObjectId alone. Both names must stay
// equal to the ones the templates pass to BuildCup, since the clip hashes are made from them.
const char* Cup::AnimObjectName() const { return objectID == static_cast<ObjectID>(kObjectId) ? "enm001004103" : "enm001004203"; }

int32_t Cup::Anim(const char* suffix) const { return clipHashes_.Get(AnimObjectName(), suffix); }

void Cup::Start() {
    EnemyBaseController::Start();
    // Subscribing only while hooks_ is empty keeps a repeated Start from registering the same
    // handler twice.
    if (EnemyManager* enemies = Enemies(); enemies && hooks_.empty()) {
        hooks_.Add(*enemies, &EnemyManager::OnGameStateExitPlayerChange, {this, &Cup::NotifyGameStateExitPlayerChange});
    }
}

void Cup::OnDestroy() {
    EnemyBaseController::OnDestroy();
    hooks_.RemoveAll(*this);
    if (effect) {
        if (auto* effects = KindAssets::Effects(*this)) effects->Destroy(effect, true, false);
    }
    effect = nullptr;
}

void Cup::CreateCupEffect() {
    // The first call creates the effect as a child of the cup; later calls move the existing one
    // back to the anchor and replay it, so a cup holds one effect at most.
    if (!effect) {
        if (auto* effects = KindAssets::Effects(*this)) {
            effect = effects->CreateWithParent(kTeaEffect, this, effectAnkerObject, Engine::Vector3(), Engine::Vector3(1.0f, 1.0f, 1.0f),
                                               "TransparentFX");
        }
    } else {
        effect->SetPosition(position() + effectAnkerObject);
        effect->Play();
    }
    effectScale = 1.0f;
}

void Cup::InitAppear() {
    EnemyBaseController::InitAppear();
    IsTargetCup = false;
    // The blend time is zero here, while the other clips blend over blendTime.
    ChargeBoss::PlayFromStart(*this, Anim("_appear"), 0.0f);
    CreateCupEffect();
}

void Cup::InitWait() {
    EnemyBaseController::InitWait();
    ChargeBoss::PlayFromStart(*this, Anim("_wait"), blendTime);
}

void Cup::InitDamage() {
    EnemyBaseController::InitDamage();
    InitDamageColor(0.0f);
    ChargeBoss::PlayFromStart(*this, Anim("_damage"), blendTime);
}

void Cup::InitDead() {
    EnemyBaseController::InitDead();
    ChargeBoss::PlayFromStart(*this, Anim("_dead"), blendTime);
}

void Cup::PlayAppearSE(bool /*isBoss*/) { PlayOneShotPan(kSeGlassyAppear, 1.0f); }
void Cup::PlayDeadSE() { PlayOneShotPan(kSeGlassyDelete, 1.0f); }

void Cup::SetInterruptedData() {
    EnemyBaseController::SetInterruptedData();
    CreateCupEffect();
    // A resumed cup waits for the next player change before it may be drunk.
    IsTargetCup = false;
}

std::string Cup::DigestState() const { return EnemyBaseController::DigestState() + fmt::format("|cup!{}", IsTargetCup ? 1 : 0); }

}  // namespace Ovani::Battle
