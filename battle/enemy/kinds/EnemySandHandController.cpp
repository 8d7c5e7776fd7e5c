/*
 * Serves both hands with one class: each template builder sets isRightHand on its component, and
 * that flag later picks the clip set and the turn attack motion. The overrides keep the base's
 * steps and adjust the shadow, the times, the motion and the death sound around them.
 */
#include "battle/enemy/kinds/EnemySandHandController.h"

#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

namespace {
constexpr const char* kLeft = "anm_enm001001805_";
constexpr const char* kRight = "anm_enm001001806_";

Engine::SceneObject* Build(Engine::Scene& scene, const char* name, const char* prefix, bool right) {
    Engine::SceneObject* o = StageKindBase::BuildBody(scene, name, prefix, {"appear", "move", "wait", "damage", "dead", "sp"});
    o->AddComponent<EnemySandHandController>()->isRightHand = right;
    return o;
}

// The three blend flags are switched off for both hands alike; only the clip prefix differs.
StageKindBase::Clips HandClips(const char* prefix) {
    StageKindBase::Clips c = StageKindBase::Clips::Of(prefix, true, true, false);
    c.blendWait = c.blendDamage = c.blendDead = false;
    return c;
}
}  // namespace

Engine::SceneObject* EnemySandHandController::BuildTemplate(Engine::Scene& scene) { return Build(scene, "EnemySandHandLeft", kLeft, false); }
Engine::SceneObject* EnemySandHandController::BuildTemplate2(Engine::Scene& scene) { return Build(scene, "EnemySandHandRight", kRight, true); }

const StageKindBase::Clips& EnemySandHandController::clips() const {
    // Static because clips() returns a reference: both sets are built once, on the first call, and
    // shared by all hands.
    static const Clips kLeftClips = HandClips(kLeft), kRightClips = HandClips(kRight);
    return isRightHand ? kRightClips : kLeftClips;
}

void EnemySandHandController::InitTurnAttack() {
    circleShadowScale = 0.0f;
    turnAttackTime = 2.0f;
    StageKindBase::InitTurnAttack();
    static const int32_t kSpLeft = Hash(std::string(kLeft) + "sp"), kSpRight = Hash(std::string(kRight) + "sp");
    // Played after the base's step, so the hand's own motion is the last one started.
    Play(isRightHand ? kSpRight : kSpLeft, false);
}

void EnemySandHandController::InitDisAppear() {
    // The base goes first because it sets the timer too; in the other order the 1.5 seconds would
    // be lost.
    StageKindBase::InitDisAppear();
    // A living hand leaving with its group takes its time; a killed one the base's.
    if (!IsLifeZero()) appearTimer.Reset(1.5f);
}

void EnemySandHandController::PlayDeadSE() { PlayOneShotPan(se_enemy_sandwall_hand_delete, 1.0f); }

}  // namespace Ovani::Battle
