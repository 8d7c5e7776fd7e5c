/*
 * Makes an onion jump out of the boss and land on its own place in the formation. InitAppear
 * remembers that place, moves the onion to the boss and starts a three-phase routine, which
 * UpdateAppear advances each frame; the onion starts waiting once both the routine and the appear
 * timer are done. The remembered position and rotation are shared by the routine, by PutOnPlace,
 * which cuts the flight short, and by the save record. With no boss found the routine does not
 * start.
 */
#include "battle/enemy/kinds/EnemyOnionController.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyOnionBossController.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace {
constexpr const char* kPrefix = "anm_enm001003402_";
}

Engine::SceneObject* EnemyOnionController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BuildBody(scene, "EnemyOnionChild", kPrefix,
                                       {"appear01", "appear02", "appear03", "appear04", "attack", "wait", "damage", "dead"});
    o->AddComponent<EnemyOnionController>();
    return o;
}

EnemyOnionController::EnemyOnionController()
    : anim_appear02(Hash(std::string(kPrefix) + "appear02")),
      anim_appear03(Hash(std::string(kPrefix) + "appear03")),
      anim_appear04(Hash(std::string(kPrefix) + "appear04")),
      anim_attack(Hash(std::string(kPrefix) + "attack")) {}

const StageKindBase::Clips& EnemyOnionController::clips() const {
    static const Clips kClips = [] {
        Clips c = Clips::Of(kPrefix, false, true, false);
        // This body has no plain "appear" clip, only four numbered ones, so the first of them is
        // put in the base's slot and the routine plays the others.
        c.appear = Hash(std::string(kPrefix) + "appear01");
        return c;
    }();
    return kClips;
}

EnemyOnionBossController* EnemyOnionController::FindBoss() const {
    EnemyManager* enemies = Enemies();
    if (!enemies) return nullptr;
    for (ObjectBaseController* o : enemies->GetEnemiesByObjectID(ObjectID(EnemyOnionBossController::kObjectId))) {
        // The id alone does not prove the type, so the cast filters as well; the first match is
        // taken, and null means no boss.
        if (auto* boss = dynamic_cast<EnemyOnionBossController*>(o)) return boss;
    }
    return nullptr;
}

void EnemyOnionController::Start() {
    StageKindBase::Start();
    // Subscribes once even if Start runs again.
    if (EnemyManager* enemies = Enemies(); enemies && hooks_.empty()) {
        hooks_.Add(*enemies, &EnemyManager::OnGameStateExitPlayerChange, {this, &EnemyOnionController::NotifyGameStateExitPlayerChange});
    }
}

void EnemyOnionController::InitAppear() {
    StageKindBase::InitAppear();
    EnemyOnionBossController* boss = FindBoss();
    if (!boss) return;
    onionBoss = boss;
    Engine::Transform* t = sceneObject()->transform();
    const Engine::Vector3 start = boss->position();
    // Read before set_position below, which would otherwise leave the boss's position recorded as
    // the onion's place.
    originalStartPos = t->position();
    originalStartRotation = t->rotation();
    t->set_position(start);
    AppearRoutine(start, originalStartPos);
}

void EnemyOnionController::AppearRoutine(const Engine::Vector3& start, const Engine::Vector3& target) {
    routineStart = start;
    routineTarget = target;
    Engine::Vector3 look = target - start;
    // Flattened so the onion turns towards its target without tilting up or down.
    look.y = 0.0f;
    // A target straight above or below leaves no direction to look in, so the onion keeps its own
    // rotation.
    routineStartRotation = look.sqrMagnitude() > 0.0f ? Engine::Quaternion::LookRotation(look) : originalStartRotation;
    sceneObject()->transform()->set_rotation(routineStartRotation);
    routinePhase = 1;
    routineT = 0.0f;
}

void EnemyOnionController::StepRoutine(float deltaTime) {
    Engine::Transform* t = sceneObject()->transform();
    const Engine::Vector3 up = Engine::Vector3::up();
    // Both heights are worked out from the fixed start, not from the current position, so errors
    // do not build up from frame to frame.
    const Engine::Vector3 low = routineStart + up * onionJumpStartHeight, high = routineStart + up * onionJumpHeight;
    switch (routinePhase) {
        case 1:
            // At double speed the rise takes 0.5. The clamp makes it end exactly at the high
            // point, where the next phase begins.
            routineT = std::min(routineT + 2.0f * deltaTime, 1.0f);
            t->set_position(low + up * (onionJumpHeight - onionJumpStartHeight) * routineT);
            if (routineT >= 1.0f) {
                routineT = 0.0f;
                Play(anim_appear02, false);
                routinePhase = 2;
            }
            break;
        case 2: {
            routineT = std::min(routineT + deltaTime, 1.0f);
            // Once the take-off clip has ended, the flight clip is started, and started again
            // whenever nothing is playing.
            if (!SimpleKindBody::IsPlaying(*this)) Play(anim_appear03, false);
            const float e = routineT * routineT;  // quadratic ease-in
            // A quadratic Bezier curve whose control point lies 10 above the midpoint of its ends.
            // Halfway, at e = 0.5, the onion is therefore 5 above that midpoint; with the ease-in
            // this comes at routineT of about 0.71. At e = 1 only the target's term is left, so it
            // lands exactly on its place.
            const Engine::Vector3 control = (high + routineTarget) * 0.5f + up * 10.0f;
            const float u = 1.0f - e;
            t->set_position(high * (u * u) + control * (2.0f * u * e) + routineTarget * (e * e));
            if (routineT >= 1.0f) {
                Play(anim_appear04, false);
                routineT = 0.0f;
                routinePhase = 3;
            }
            break;
        }
        case 3:
            // Turns back from facing the flight to the formation's rotation in 0.5, after 0.5 of
            // rise and 1.0 of flight: about 2.0 in all.
            routineT = std::min(routineT + 2.0f * deltaTime, 1.0f);
            t->set_rotation(Engine::Quaternion::Slerp(routineStartRotation, originalStartRotation, routineT));
            if (routineT >= 1.0f) {
                routinePhase = 0;
                isEndTargetPosition = true;
            }
            break;
        default:
            break;
    }
}

void EnemyOnionController::UpdateAppear(float deltaTime) {
    // Stepped before the check so the onion can start waiting in the very frame it finishes
    // turning.
    StepRoutine(deltaTime);
    appearTimer.Update(deltaTime);
    if (isEndTargetPosition && appearTimer.finished) Wait();
}

void EnemyOnionController::PutOnPlace() {
    Engine::Transform* t = sceneObject()->transform();
    t->set_position(originalStartPos);
    t->set_rotation(originalStartRotation);
    // Stops the routine, as a phase left running would move the onion off its place at the next
    // step.
    routinePhase = 0;
    isEndTargetPosition = true;
}

void EnemyOnionController::NotifyGameStateExitPlayerChange() {
    if (isEndTargetPosition) return;
    // Without a boss it never took its place at appear: where it stands is its place.
    if (!onionBoss.get()) originalStartPos = position(), originalStartRotation = sceneObject()->transform()->rotation();
    PutOnPlace();
}

void EnemyOnionController::InitActiveAttackInfos() {
    // A failed search leaves the boss found earlier in place.
    if (EnemyOnionBossController* boss = FindBoss()) onionBoss = boss;
}

void EnemyOnionController::NotifyFinishedEnemyPositionManagerAdd() {
    StageKindBase::NotifyFinishedEnemyPositionManagerAdd();
    InitActiveAttackInfos();
}

void EnemyOnionController::PlayAppearSE(bool) { PlayOneShotPan(se_enemy_appear, 1.0f); }

void EnemyOnionController::InitTurnAttack() {
    turnAttackTime = 2.0f;
    StageKindBase::InitTurnAttack();
    if (IsDeckHPAttack()) {
        Play(anim_attack, false);
    } else {
        // The wait clip is asked for by name because no attack motion belongs to this case.
        Play(clips().wait, true);
    }
}

void EnemyOnionController::FillKindRecord(OnionInterruptedData& record) {
    record.IsEndTargetPosition = isEndTargetPosition;
    record.originalStartPos = {originalStartPos.x, originalStartPos.y, originalStartPos.z};
    // Stored as w, x, y, z, while the constructor used on loading takes w last. The identity is
    // saved as {1, 0, 0, 0} and read back as (0, 0, 0, 1); change the two sides together.
    record.originalStartRotation = {originalStartRotation.w, originalStartRotation.x, originalStartRotation.y, originalStartRotation.z};
}

void EnemyOnionController::SetInterruptedData() {
    StageKindBase::SetInterruptedData();
    if (!kindRecord) return;
    const OnionInterruptedData& r = *kindRecord;
    isEndTargetPosition = r.IsEndTargetPosition;
    // A list of the wrong length is ignored and the present value stays.
    if (r.originalStartPos.size() == 3) originalStartPos = Engine::Vector3(r.originalStartPos[0], r.originalStartPos[1], r.originalStartPos[2]);
    if (r.originalStartRotation.size() == 4) {
        originalStartRotation =
            Engine::Quaternion(r.originalStartRotation[1], r.originalStartRotation[2], r.originalStartRotation[3], r.originalStartRotation[0]);
    }
    // One saved mid-flight is put on its place at once.
    if (!isEndTargetPosition && r.objectState == static_cast<int32_t>(ObjectState::Appear)) PutOnPlace();
}

std::string EnemyOnionController::DigestState() const {
    // Adds the arrival flag and the phase: an onion in mid-flight gives "|onionchild0:2".
    return StageKindBase::DigestState() + fmt::format("|onionchild{}:{}", isEndTargetPosition ? 1 : 0, routinePhase);
}

}  // namespace Ovani::Battle
