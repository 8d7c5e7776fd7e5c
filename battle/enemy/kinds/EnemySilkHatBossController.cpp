/*
 * Builds the boss's template and adds an alternating idle, a delayed entrance sound and a
 * turn-attack motion to KindClips. InitAppear arms a countdown that UpdateObject runs down and
 * then clears, so an appearance sounds once. Start makes the idle sequencer, InitWait restarts it
 * and OnDestroy drops it.
 */
#include "battle/enemy/kinds/EnemySilkHatBossController.h"

#include <memory>

#include "battle/enemy/TwoMotionSequencer.h"
#include "battle/enemy/kinds/SimpleKindBody.h"

namespace Ovani::Battle {

namespace {

using Self = EnemySilkHatBossController;
namespace Body = SimpleKindBody;

}  // namespace

Engine::SceneObject* Self::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemySilkHatBoss", kModel,
                                         {Body::kAppear, Body::kDamage, Body::kDead, {"dead_finish", 0.5f, false}, Body::kMove,
                                          Body::kWait, Body::kWait02, Body::kAttack, {"attack_02", 1.5f, false}, Body::kSkill});
    Body::AddKind<Self>(o);
    return o;
}

void Self::Start() {
    KindClips::Start();
    WaitMotionSequencer = TwoMotionSequencer::Make(this, Clip("wait"), Clip("wait02"), ObjectState::Wait, 0);
}

void Self::OnDestroy() {
    KindClips::OnDestroy();
    WaitMotionSequencer.reset();
}

void Self::UpdateObject(float deltaTime) {
    KindClips::UpdateObject(deltaTime);
    if (!entrySoundLeft) return;
    *entrySoundLeft -= deltaTime;
    // From 0.2 s, a frame of 0.15 s leaves 0.05 and stays silent; the next one takes it below zero
    // and plays the sound.
    if (*entrySoundLeft > 0.0f) return;
    entrySoundLeft.reset();
    PlayOneShotPan(kEntrySound, 1.0f);
}

void Self::InitAppear() {
    KindClips::InitAppear();
    EntrySoundRoutine(kEntrySoundDelay);
}

void Self::InitWait() {
    // Without a sequencer (before Start or after OnDestroy) the KindClips wait serves instead.
    if (!WaitMotionSequencer) {
        KindClips::InitWait();
        return;
    }
    EnemyBaseController::InitWait();
    WaitMotionSequencer->Reset(true);
}

void Self::InitTurnAttack() {
    turnAttackTime = 2.0f;
    KindClips::InitTurnAttack();
    if (IsDeckHPAttack()) {
        PlayClip(IsStrongAttack() ? "attack_02" : "attack");
        return;
    }
    PlayOneShotPan(kStickSound, 1.0f);
    PlayClip("skill");
}

}  // namespace Ovani::Battle
