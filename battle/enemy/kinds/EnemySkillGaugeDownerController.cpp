/*
 * Runs a timed throw that lowers the special-move gauge when the ball lands. Attack stores the
 * skill's parameter, InitAttack sets up the effects and the clock, and UpdateAttack moves the ball
 * and steps attackState from controlWait to hitEffect and back to None. The hit step calls
 * SpecialMoveGaugeDown, which takes the amount from GaugeDownAmount. The last step clears the
 * turn-skill mark and returns the enemy to its wait.
 */
#include "battle/enemy/kinds/EnemySkillGaugeDownerController.h"

#include <fmt/format.h>

#include "battle/enemy/kinds/KindEffects.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "battle/ports/SpecialGaugePorts.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/CharacterPorts.h"

namespace Ovani::Battle {

namespace {

using Self = EnemySkillGaugeDownerController;
namespace Body = SimpleKindBody;

}  // namespace

Engine::SceneObject* Self::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemySkillGaugeDowner", kModel,
                                         {Body::kAppear, Body::kDamage, Body::kDead, Body::kMove, Body::kWait, {"skill", 1.5f, false}});
    Body::AddKind<Self>(o);
    return o;
}

// With chargeMax 2000 and param 25900, the division keeps 25 percent and the amount is 500. A
// charge of 1200 loses 500, while a charge of 400 loses just its 400 and ends at zero.
int32_t Self::GaugeDownAmount(int32_t charge, int32_t chargeMax, int32_t param) {
    // In 64 bits: a large gauge by a large share stays in range.
    const int64_t amount = int64_t{chargeMax} * (param / 1000) / 100;
    if (int64_t{charge} - amount <= 0) return charge;
    return static_cast<int32_t>(amount);
}

void Self::ReleaseEffects() {
    KindEffects::Release(*this, skillControlEffect);
    KindEffects::Release(*this, skillBallEffect);
    KindEffects::Release(*this, skillBallHitEffect);
}

void Self::OnDestroy() {
    ReleaseEffects();
    KindClips::OnDestroy();
}

void Self::Release() {
    ReleaseEffects();
    attackState = AttackState::None;
    // An enemy released in mid-throw never reaches the last step of UpdateAttack, so the mark that
    // the enemies' turn waits on is cleared here as well.
    turnSkillMarks.Clear(TurnSkillMark::SpecialMoveGaugeDown);
    KindClips::Release();
}

void Self::Attack(int32_t param) {
    // Kept until the ball lands, when SpecialMoveGaugeDown reads it.
    specialMoveGaugeDownParam = param;
    KindClips::Attack();
}

Engine::Vector3 Self::TargetPosition() const {
    auto* players = sceneObject() ? sceneObject()->world().Find<Network::Ports::IPlayerManager>() : nullptr;
    Network::Ports::IPlayer* player = players ? players->myPlayerController() : nullptr;
    // With no scene object, player manager or player, the enemy's own position stands in, so the
    // ball's path can still be computed.
    return player ? player->position() : position();
}

void Self::InitAttack() {
    KindClips::InitAttack();
    PlayClip("skill");
    nowSkillTime = 0.0f;
    const Engine::Vector3 one(1.0f, 1.0f, 1.0f);
    // Effects are created just when their pointer is null, so a later throw reuses those still
    // held.
    if (!skillBallEffect) skillBallEffect = KindEffects::Create(*this, kBallEffect, position(), KindEffects::kFacePlayers, one);
    if (!skillControlEffect) skillControlEffect = KindEffects::Create(*this, kControlEffect, position(), KindEffects::kFacePlayers, one);
    if (!skillBallHitEffect) skillBallHitEffect = KindEffects::Create(*this, kHitEffect, position(), KindEffects::kFacePlayers, one);
    // The hit effect is made ready now but stays stopped until the ball lands.
    if (skillBallHitEffect) skillBallHitEffect->Stop();
    const Engine::Vector3 at = GetLocatorPosition(LocatorType::Attack);
    for (Network::Ports::IEffectItem* effect : {skillControlEffect, skillBallEffect}) {
        if (!effect) continue;
        effect->SetPosition(at);
        effect->Play();
    }
    attackState = AttackState::controlWait;
}

void Self::UpdateAttack(float deltaTime) {
    KindClips::UpdateAttack(deltaTime);
    nowSkillTime += deltaTime;
    // Share of the 1.5 s throw that has passed. The steps below fall due at 0.3 s (0.2), 0.75 s
    // (0.5), 1.05 s (0.7) and 1.5 s (1.0).
    const float t = nowSkillTime / skillMotionTime;
    const Engine::Vector3 l = GetLocatorPosition(LocatorType::Attack);
    const Engine::Vector3 p = TargetPosition();
    if (skillBallEffect) {
        // The X and Z curves give the share of the way from locator to target: from x 2 to x 10, a
        // share of 0.5 puts the ball at 6. Y is a height added to the locator's, scaled by
        // ballEffectMaxHeight; the target's own height is not used. Both ends are read anew in
        // each update, so the path follows a target that moves.
        skillBallEffect->SetPosition(Engine::Vector3(l.x + (p.x - l.x) * ballEffectMoveRateX.Evaluate(t),
                                                     l.y + ballEffectMaxHeight * ballEffectMoveRateY.Evaluate(t),
                                                     l.z + (p.z - l.z) * ballEffectMoveRateZ.Evaluate(t)));
    }
    // At most one step is taken per update, so a long frame skips none. If t jumps from 0.1 to
    // 0.8, this update ends the control effect, the next one throws, and the one after that lands
    // the hit.
    switch (attackState) {
        case AttackState::controlWait:
            if (t < upStartMotionRate) break;
            attackState = AttackState::throwWait;
            if (skillControlEffect) skillControlEffect->Stop();
            PlayOneShotPan(kGrowSound, 1.0f);
            break;
        case AttackState::throwWait:
            if (t < throwStartMotionRate) break;
            attackState = AttackState::hitWait;
            PlayOneShotPan(kThrowSound, 1.0f);
            break;
        case AttackState::hitWait:
            if (t < throwEndMotionRate) break;
            attackState = AttackState::hitEffect;
            if (skillBallEffect) skillBallEffect->Stop();
            if (skillBallHitEffect) {
                skillBallHitEffect->SetPosition(p);
                skillBallHitEffect->Play();
            }
            // Leaving hitWait before this call means the gauge is lowered once per throw.
            SpecialMoveGaugeDown();
            break;
        case AttackState::hitEffect:
            if (t < 1.0f) break;
            attackState = AttackState::None;
            // The throw is over: the enemies' turn, which waits on the mark, goes on.
            turnSkillMarks.Clear(TurnSkillMark::SpecialMoveGaugeDown);
            ClearEnemyFlags(EnemyFlags::ProcessingTurnSkill);
            Wait();
            break;
        case AttackState::None: break;
    }
}

void Self::SpecialMoveGaugeDown() {
    Engine::World* world = sceneObject() ? &sceneObject()->world() : nullptr;
    auto* gauge = world ? world->Find<BattlePorts::ISpecialMoveGauge>() : nullptr;
    // With no gauge in the world there is no loss, no hit display and no sound, though the throw
    // itself still plays to its end.
    if (!gauge) return;
    const int32_t amount = GaugeDownAmount(gauge->ChargeNumber(), gauge->ChargeMaxNumber(), specialMoveGaugeDownParam);
    gauge->Del(amount);
    // Adds the capped amount, so the total in DigestState is what was asked of the gauge, not the
    // nominal share.
    gaugeRemoved += amount;
    KindEffects::ShowHitOnTurnPlayer(*world);
    PlayOneShotPan(kPainSound, 1.0f);
}

void Self::InitTurnAttack() {
    turnAttackTime = skillMotionTime;
    KindClips::InitTurnAttack();
    if (IsDeckHPAttack()) PlayClip("skill");
}

void Self::OnTurnAttack(int32_t index, bool isDeckHPAttack, bool isStrongAttack, bool isTurnAttackChenge) {
    // A throw under way is not cut short by the turn attack's start.
    KindClips::OnTurnAttack(index, isDeckHPAttack, isStrongAttack, isTurnAttackChenge && !IsState(ObjectState::Attack));
}

std::string Self::DigestState() const {
    return EnemyBaseController::DigestState() + fmt::format("|downer!{},{}", static_cast<int32_t>(attackState), gaugeRemoved);
}

}  // namespace Ovani::Battle
