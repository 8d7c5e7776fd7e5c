/*
 * Pairs the enemy with one skill item and shows that through a motion, a sound and a child effect.
 * PairingSkillPanel sets the link, and Dead breaks it through ReleaseSkillItem, which tells the
 * item. While isPlaySkillMotion is set, the wait and move updates look for the end of the skill
 * motion and then bring back their own clip. For a resume, FillKindRecord saves the item's card
 * index, and NotifyFinishedEnemyPositionManagerAdd uses it to find the item again.
 */
#include "battle/enemy/kinds/EnemySkillSealedController.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/enemy/EnemyKindRecords.h"
#include "battle/enemy/kinds/KindEffects.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattlePorts.h"

namespace Ovani::Battle {

namespace {

using Self = EnemySkillSealedController;
namespace Body = SimpleKindBody;
using LoopHandler = Engine::AnimationLayer::LayerEvent::DelegateType;

}  // namespace

Engine::SceneObject* Self::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemySkillSealed", kModel,
                                         {Body::kAppear, Body::kDamage, Body::kDead, Body::kMove, Body::kWait, Body::kAttack,
                                          {"skill", 1.0f, false}});
    Body::AddKind<Self>(o);
    return o;
}

// Null both when nothing is paired and when the held object is not a skill item, so callers test
// the result.
Network::Ports::ISkillItem* Self::skillItemController() const {
    return dynamic_cast<Network::Ports::ISkillItem*>(skillItem_.get());
}

// ----- life cycle

void Self::Start() {
    KindClips::Start();
    // The loopHooked_ flag stops a second Start from adding the handler again, which would double
    // the move sound. OnDestroy removes it with a delegate built from the same object and method.
    if (Engine::SimpleAnimator* animator = simpleAnimator(); animator && !loopHooked_) {
        animator->AddLoopEvent(LoopHandler(this, &Self::AnimationLoopEvent));
        loopHooked_ = true;
    }
}

void Self::OnDestroy() {
    if (Engine::SimpleAnimator* animator = simpleAnimator(); animator && loopHooked_) {
        animator->RemoveLoopEvent(LoopHandler(this, &Self::AnimationLoopEvent));
    }
    loopHooked_ = false;
    KindEffects::Release(*this, sealedEffect);
    KindClips::OnDestroy();
}

void Self::Release() {
    KindEffects::Release(*this, sealedEffect);
    skillItem_ = nullptr;
    isPlaySkillMotion = false;
    // Dropped so that the record of this life cannot pair the enemy again in a later one.
    kindRecord.reset();
    KindClips::Release();
}

void Self::AnimationLoopEvent(int index, Engine::AnimationLayer& /*layer*/) {
    // Loops on other layers do not count, nor do those of another clip, such as the skill motion
    // playing on in the Move state.
    if (index != 0 || !IsState(ObjectState::Move) || Body::CurrentHash(*this) != Clip("move")) return;
    // Quiet under the union vorch's performance.
    const IBattleDirector* director = DirectorIfAlive();
    if (director && director->CurrentGameState() == static_cast<GameStateID>(kUnionVorchPerformanceState)) return;
    PlayOneShotPan(kMoveSound, 1.0f);
    ++moveSounds;
}

// ----- the pairing

void Self::PairingSkillPanel(Network::Ports::ISkillItem* skill) {
    skillItem_ = dynamic_cast<ObjectBaseController*>(skill);
    PlayClip("skill");
    isPlaySkillMotion = true;
    firstOnlySealedEffect = false;
    // An effect left from an earlier pairing goes first, so pairing again does not leave two.
    KindEffects::Release(*this, sealedEffect);
    sealedEffect = KindEffects::CreateChild(*this, kSealedEffect);
    PlayOneShotPan(kSealSound, 1.0f);
}

Engine::Vector3 Self::SyncPosition() const { return position() + skillPanelFieldBorn; }

float Self::GetPositionY(float timeRate) const {
    // The enemy's height is blended in until timeRate reaches the max rate. With a max rate of
    // 0.5, a timeRate of 0.25 and a height of 2, the rise is 0.5 and gives 1, plus the curve's
    // value. A max rate of zero or less uses the full height at once and avoids the division.
    const float rise = baseEnemyPositionYAddingMaxRate > 0.0f ? std::min(timeRate / baseEnemyPositionYAddingMaxRate, 1.0f) : 1.0f;
    return rise * position().y + positionYCurve.Evaluate(timeRate);
}

void Self::ReleaseSkillItem() {
    Network::Ports::ISkillItem* item = skillItemController();
    // The link is cleared before the item is told, so a call back into this enemy finds no pairing
    // and a repeated release does nothing.
    skillItem_ = nullptr;
    if (item) item->UnPairingEnemy();
}

void Self::Dead(int32_t damage, const Engine::Vector3& force) {
    KindClips::Dead(damage, force);
    ReleaseSkillItem();
}

// ----- motions

void Self::EndSkillMotion(const char* motion, float fade) {
    // The flag stays set while the skill motion plays, and clearing it afterwards keeps the clip
    // from being restarted on every update.
    if (!isPlaySkillMotion || Body::IsPlaying(*this)) return;
    PlayClip(motion, fade);
    isPlaySkillMotion = false;
}

void Self::UpdateWait(float deltaTime) {
    KindClips::UpdateWait(deltaTime);
    EndSkillMotion("wait", blendTime);
}

void Self::UpdateMove(float deltaTime) {
    KindClips::UpdateMove(deltaTime);
    EndSkillMotion("move", 0.0f);
}

void Self::InitTurnAttack() {
    KindClips::InitTurnAttack();
    if (IsDeckHPAttack()) PlayClip("attack");
}

// ----- resume

void Self::FillKindRecord(SkillSealedInterruptedData& record) {
    const Network::Ports::ISkillItem* item = skillItemController();
    // An index of 0 is also written when there is no item, so isPairing has to be read first.
    record.isPairing = item != nullptr;
    record.cardIndex = item ? item->cardIndex() : 0;
}

void Self::NotifyFinishedEnemyPositionManagerAdd() {
    KindClips::NotifyFinishedEnemyPositionManagerAdd();
    const IBattleDirector* director = DirectorIfAlive();
    // The pairing is restored just for a battle resumed in this one state; in others the record is
    // left unused.
    if (!director || director->ResumedGameState() != static_cast<GameStateID>(kResumeServiceShotState)) return;
    if (!kindRecord || !kindRecord->isPairing || !sceneObject()) return;
    auto* items = sceneObject()->world().Find<Network::Ports::IItemManager>();
    if (!items) return;
    for (Network::Ports::ISkillItem* item : items->skillItemLists()) {
        if (!item || item->cardIndex() != kindRecord->cardIndex) continue;
        // Both sides are linked again, the item first. PairingSkillPanel also replays the motion,
        // sound and effect. The first item with the saved index wins, and if none matches the
        // enemy stays unpaired.
        item->PairingEnemy(this);
        PairingSkillPanel(item);
        return;
    }
}

std::string Self::DigestState() const {
    const Network::Ports::ISkillItem* item = skillItemController();
    // Unpaired shows as -1, which keeps it apart from a pairing with card 0.
    return EnemyBaseController::DigestState() + fmt::format("|seal!{}", item ? item->cardIndex() : -1);
}

}  // namespace Ovani::Battle
