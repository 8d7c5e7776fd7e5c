#include "battle/enemy/kinds/EnemySilkHatBossController.h"

#include <memory>

#include "battle/enemy/TwoMotionSequencer.h"
#include "battle/enemy/kinds/SimpleKindBody.h"

namespace Ovani::Battle {

namespace {

using Self = EnemySilkHatBossController;
namespace Body = SimpleKindBody;

int32_t Hash(const char* motion) { return Body::MotionHash(Self::kModel, motion); }

}  // namespace

Engine::SceneObject* Self::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemySilkHatBoss", kModel,
                                         {Body::kAppear, Body::kDamage, Body::kDead, {"dead_finish", 0.5f, false}, Body::kMove,
                                          Body::kWait, Body::kWait02, Body::kAttack, {"attack_02", 1.5f, false}, Body::kSkill});
    Body::AddKind<Self>(o);
    return o;
}

int32_t Self::GetWaitAnimeNameHash(int32_t variation) const { return Hash(variation % 2 == 0 ? "wait" : "wait02"); }
int32_t Self::GetDamageAnimeNameHash(int32_t) const { return Hash("damage"); }
int32_t Self::GetDeadAnimeNameHash(int32_t) const { return Hash("dead"); }
int32_t Self::GetDeadFinishAnimeNameHash(int32_t) const { return Hash("dead_finish"); }

void Self::Start() {
    EnemyBaseController::Start();
    WaitMotionSequencer = std::make_shared<TwoMotionSequencer>(this, Hash("wait"), Hash("wait02"), ObjectState::Wait, 0);
}

void Self::OnDestroy() {
    EnemyBaseController::OnDestroy();
    WaitMotionSequencer.reset();
}

void Self::UpdateObject(float deltaTime) {
    EnemyBaseController::UpdateObject(deltaTime);
    if (!entrySoundLeft) return;
    *entrySoundLeft -= deltaTime;
    if (*entrySoundLeft > 0.0f) return;
    entrySoundLeft.reset();
    PlayOneShotPan(kEntrySound, 1.0f);
}

void Self::InitAppear() {
    EnemyBaseController::InitAppear();
    Body::Play(*this, Hash("appear"));
    EntrySoundRoutine(kEntrySoundDelay);
}

void Self::InitMove() {
    EnemyBaseController::InitMove();
    Body::Play(*this, Hash("move"));
}

void Self::InitWait() {
    EnemyBaseController::InitWait();
    if (WaitMotionSequencer) {
        WaitMotionSequencer->Reset(true);
    } else {
        Body::Play(*this, Hash("wait"), blendTime);
    }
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
    turnAttackTime = 2.0f;
    EnemyBaseController::InitTurnAttack();
    if (IsDeckHPAttack()) {
        Body::Play(*this, Hash(IsStrongAttack() ? "attack_02" : "attack"));
        return;
    }
    PlayOneShotPan(kStickSound, 1.0f);
    Body::Play(*this, Hash("skill"));
}

}  // namespace Ovani::Battle
