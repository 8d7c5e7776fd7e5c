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

int32_t Hash(const char* motion) { return Body::MotionHash(Self::kModel, motion); }

}  // namespace

Engine::SceneObject* Self::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemySkillSealed", kModel,
                                         {Body::kAppear, Body::kDamage, Body::kDead, Body::kMove, Body::kWait, Body::kAttack,
                                          {"skill", 1.0f, false}});
    Body::AddKind<Self>(o);
    return o;
}

int32_t Self::GetWaitAnimeNameHash(int32_t) const { return Hash("wait"); }
int32_t Self::GetDamageAnimeNameHash(int32_t) const { return Hash("damage"); }
int32_t Self::GetDeadAnimeNameHash(int32_t) const { return Hash("dead"); }

Network::Ports::ISkillItem* Self::skillItemController() const {
    return dynamic_cast<Network::Ports::ISkillItem*>(skillItem_.get());
}

// ----- life cycle

void Self::Start() {
    EnemyBaseController::Start();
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
    EnemyBaseController::OnDestroy();
}

void Self::Release() {
    KindEffects::Release(*this, sealedEffect);
    skillItem_ = nullptr;
    isPlaySkillMotion = false;
    sealedInterruptedData.reset();
    EnemyBaseController::Release();
}

void Self::AnimationLoopEvent(int index, Engine::AnimationLayer& /*layer*/) {
    if (index != 0 || !IsState(ObjectState::Move) || Body::CurrentHash(*this) != Hash("move")) return;
    // Quiet under the union vorch's performance.
    const IBattleDirector* director = DirectorIfAlive();
    if (director && director->CurrentGameState() == static_cast<GameStateID>(kUnionVorchPerformanceState)) return;
    PlayOneShotPan(kMoveSound, 1.0f);
    ++moveSounds;
}

// ----- the pairing

void Self::PairingSkillPanel(Network::Ports::ISkillItem* skill) {
    skillItem_ = dynamic_cast<ObjectBaseController*>(skill);
    Body::Play(*this, Hash("skill"));
    isPlaySkillMotion = true;
    firstOnlySealedEffect = false;
    KindEffects::Release(*this, sealedEffect);
    sealedEffect = KindEffects::CreateChild(*this, kSealedEffect);
    PlayOneShotPan(kSealSound, 1.0f);
}

Engine::Vector3 Self::SyncPosition() const { return position() + skillPanelFieldBorn; }

float Self::GetPositionY(float timeRate) const {
    const float rise = baseEnemyPositionYAddingMaxRate > 0.0f ? std::min(timeRate / baseEnemyPositionYAddingMaxRate, 1.0f) : 1.0f;
    return rise * position().y + positionYCurve.Evaluate(timeRate);
}

void Self::ReleaseSkillItem() {
    Network::Ports::ISkillItem* item = skillItemController();
    skillItem_ = nullptr;
    if (item) item->UnPairingEnemy();
}

void Self::Dead(int32_t damage, const Engine::Vector3& force) {
    EnemyBaseController::Dead(damage, force);
    ReleaseSkillItem();
}

// ----- motions

void Self::EndSkillMotion(const char* motion, float fade) {
    if (!isPlaySkillMotion || Body::IsPlaying(*this)) return;
    Body::Play(*this, Hash(motion), fade);
    isPlaySkillMotion = false;
}

void Self::InitAppear() {
    EnemyBaseController::InitAppear();
    Body::Play(*this, Hash("appear"));
}

void Self::InitWait() {
    EnemyBaseController::InitWait();
    Body::Play(*this, Hash("wait"), blendTime);
}

void Self::UpdateWait(float deltaTime) {
    EnemyBaseController::UpdateWait(deltaTime);
    EndSkillMotion("wait", blendTime);
}

void Self::InitMove() {
    EnemyBaseController::InitMove();
    Body::Play(*this, Hash("move"));
}

void Self::UpdateMove(float deltaTime) {
    EnemyBaseController::UpdateMove(deltaTime);
    EndSkillMotion("move", 0.0f);
}

void Self::InitDamage() {
    EnemyBaseController::InitDamage();
    Body::Play(*this, Hash("damage"), blendTime);
}

void Self::InitDead() {
    EnemyBaseController::InitDead();
    Body::Play(*this, Hash("dead"), blendTime);
}

void Self::InitTurnAttack() {
    EnemyBaseController::InitTurnAttack();
    if (IsDeckHPAttack()) Body::Play(*this, Hash("attack"));
}

// ----- resume

void Self::StackInterruptedData() {
    SkillSealedInterruptedData record;
    static_cast<EnemyInterruptedData&>(record) = MakeInterruptedData();
    const Network::Ports::ISkillItem* item = skillItemController();
    record.isPairing = item != nullptr;
    record.cardIndex = item ? item->cardIndex() : 0;
    StackKindRecord(*this, record);
}

void Self::LoadInterruptedData(const std::string& originText) {
    ReadKindRecord(originText, "isPairing", *this, sealedInterruptedData);
    EnemyBaseController::LoadInterruptedData(originText);
}

void Self::NotifyFinishedEnemyPositionManagerAdd() {
    EnemyBaseController::NotifyFinishedEnemyPositionManagerAdd();
    const IBattleDirector* director = DirectorIfAlive();
    if (!director || director->ResumedGameState() != static_cast<GameStateID>(kResumeServiceShotState)) return;
    if (!sealedInterruptedData || !sealedInterruptedData->isPairing || !sceneObject()) return;
    auto* items = sceneObject()->world().Find<Network::Ports::IItemManager>();
    if (!items) return;
    for (Network::Ports::ISkillItem* item : items->skillItemLists()) {
        if (!item || item->cardIndex() != sealedInterruptedData->cardIndex) continue;
        item->PairingEnemy(this);
        PairingSkillPanel(item);
        return;
    }
}

std::string Self::DigestState() const {
    const Network::Ports::ISkillItem* item = skillItemController();
    return EnemyBaseController::DigestState() + fmt::format("|seal!{}", item ? item->cardIndex() : -1);
}

}  // namespace Ovani::Battle
