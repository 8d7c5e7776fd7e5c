#include "battle/actuator/BulletUnionVorchController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/enemy/EnemiesNow.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/BattleSound.h"
#include "battle/player/EffectItemController.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/StagePorts.h"

namespace Ovani {

namespace {

constexpr SoundID kHitSound = static_cast<SoundID>(90008);        // se_union_vorch_hit
constexpr SoundID kAudienceSound = static_cast<SoundID>(500004);  // bgs_stadium_aud_unionvorch

constexpr EffectID kFlareRed = static_cast<EffectID>(13);
constexpr EffectID kFlareBlue = static_cast<EffectID>(14);
constexpr EffectID kFlareGreen = static_cast<EffectID>(15);
constexpr EffectID kFlareYellow = static_cast<EffectID>(16);
constexpr EffectID kFlarePurple = static_cast<EffectID>(17);

}  // namespace

Engine::SceneObject* BulletUnionVorchController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletUnionVorch", true, kHitRadius);
    return LaserVisuals::WithKind<BulletUnionVorchController>(o);
}

EffectID BulletUnionVorchController::GetEffectID(AttributeID attribute) {
    switch (attribute) {
        case AttributeID::Blue: return kFlareBlue;
        case AttributeID::Green: return kFlareGreen;
        case AttributeID::Yellow: return kFlareYellow;
        case AttributeID::Purple: return kFlarePurple;
        default: return kFlareRed;
    }
}

void BulletUnionVorchController::Initialize() {
    BulletBaseController::Initialize();
    // It stands where it struck, and hits nothing until its attack.
    speed = Engine::Vector3();
    speedPower = 0.0f;
    SetIsDisableCollider(true);
    isJudgeCollision = false;
}

void BulletUnionVorchController::InitResource() {
    BulletBaseController::InitResource();
    GiveBackResource();
    bulletResourceBaseController = InstantiateResource(kResourceID, 0, false, rootTransform.get());
    if (BulletResourceBaseController* r = bulletResourceBaseController.get()) {
        if (Battle::EffectItemController* effect = r->EffectItemController()) effect->Play();
    }
}

void BulletUnionVorchController::InitAppear() {
    // Nothing is hit while it appears (whatever set the collider up since its creation).
    SetIsDisableCollider(true);
    isJudgeCollision = false;
    // The slow motion is the world's: every object of the battle, not the strike alone.
    SetSlowMotion(true);
    if (BulletResourceBaseController* r = bulletResourceBaseController.get()) r->SetColor(attributeID);
    if (auto* effects = sceneObject()->world().Find<Network::Ports::IEffectManager>()) {
        effects->Create(GetEffectID(attributeID), position(), transform()->eulerAngles(), Engine::Vector3::one(), "TransparentFX");
    }
    waitTimeController = Framework::Utility::TimeController(kAppearTime, false, 0.0f);
    BulletBaseController::InitAppear();
    PlayOneShotPan(kHitSound, 1.0f);
}

void BulletUnionVorchController::UpdateAppear(float deltaTime) {
    BulletBaseController::UpdateAppear(deltaTime);
    // The frame's game time, itself slowed: 0.7 s of it last 1.75 s of real time.
    waitTimeController.Update(deltaTime);
    if (!waitTimeController.IsFinished()) return;
    SetSlowMotion(false);
    Attack();
}

void BulletUnionVorchController::InitAttack() {
    SetIsDisableCollider(false);
    isJudgeCollision = true;
    hitEnemies_.clear();
    BulletBaseController::InitAttack();
    // What already stands in the strike is hit as the attack begins (its contact began while the
    // strike was harmless); what comes in later, by its contact.
    if (auto* enemies = Battle::EnemyManager::Of(sceneObject()->world())) {
        const Engine::Vector3 at = position();
        const float reach = kHitRadius * transform()->localScale().x;
        Engine::RecycledFrames::Vector<ObjectBaseController*> inside;
        for (Battle::EnemyBaseController* e : Battle::EnemiesNow(*enemies)) {
            if (!e) continue;
            const Engine::Vector3 d = e->position() - at;
            if (d.x * d.x + d.z * d.z <= reach * reach) inside.push_back(e);
        }
        const Collision collision;
        for (ObjectBaseController* e : inside) CollideBulletToEnemy(this, e, e->position(), Engine::Vector3::up(), collision);
    }
    waitTimeController = Framework::Utility::TimeController(kAttackTime, false, 0.0f);
    Battle::PlaySE(kAudienceSound, 1.0f);
}

void BulletUnionVorchController::UpdateAttack(float deltaTime) {
    BulletBaseController::UpdateAttack(deltaTime);
    waitTimeController.Update(deltaTime);
    if (waitTimeController.IsFinished()) DisAppear();
}

void BulletUnionVorchController::CollideBulletToEnemy(ObjectBaseController* bullet, ObjectBaseController* enemy,
                                                      const Engine::Vector3& contactPoint, const Engine::Vector3& contactNormal,
                                                      const Collision& collision) {
    // The strike damages only in its attack, each enemy once.
    if (!IsState(ObjectState::Attack) || !enemy) return;
    if (!hitEnemies_.insert(enemy->guid()).second) return;
    BulletBaseController::CollideBulletToEnemy(bullet, enemy, contactPoint, contactNormal, collision);
}

void BulletUnionVorchController::DisAppear() {
    if (BulletResourceBaseController* r = bulletResourceBaseController.get()) {
        if (Battle::EffectItemController* effect = r->EffectItemController()) effect->Stop(false);
    }
    BulletBaseController::DisAppear();
}

void BulletUnionVorchController::InitDisAppear() {
    // Spent: it hits nothing more while it is taken away.
    SetIsDisableCollider(true);
    isJudgeCollision = false;
    GiveBackResource();
    BulletBaseController::InitDisAppear();
}

void BulletUnionVorchController::Release() {
    BulletBaseController::Release();
    GiveBackResource();
    // A strike taken away while it appears does not leave the battle slowed.
    SetSlowMotion(false);
}

void BulletUnionVorchController::SetSlowMotion(bool on) {
    if (on == slowing_) return;
    slowing_ = on;
    // The clock of the strike's own battle, whichever world the caller is in.
    Engine::World::Scope scope(sceneObject()->world());
    Engine::Time::set_timeScale(on ? kSlowTimeScale : 1.0f);
}

void BulletUnionVorchController::GiveBackResource() { LaserVisuals::GiveBack(*this, bulletResourceBaseController); }

}  // namespace Ovani
