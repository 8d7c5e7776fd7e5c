#include "battle/enemy/kinds/EnemyIceFlameBossController.h"

#include <fmt/format.h>

#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

namespace {
constexpr const char* kFront = "anm_enm001001901_front_";
constexpr const char* kBack = "anm_enm001001901_back_";
constexpr float kDefaultFaceTime = 10.0f;
constexpr float kHopSpeed = 0.2f;

EnemyIceFlameBossController::FaceClips MakeFace(const char* prefix) {
    EnemyIceFlameBossController::FaceClips f;
    f.base = StageKindBase::Clips::Of(prefix, true, true, true);
    f.base.blendWait = f.base.blendDamage = f.base.blendDead = false;
    f.signal = StageKindBase::Hash(std::string(prefix) + "signal");
    f.change = StageKindBase::Hash(std::string(prefix) + "change");
    f.skill = StageKindBase::Hash(std::string(prefix) + "skill");
    return f;
}
}  // namespace

Engine::SceneObject* EnemyIceFlameBossController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BuildBody(scene, "EnemyIceFlameBoss", kFront,
                                       {"appear", "move", "wait", "damage", "dead", "dead_finish", "signal", "change", "skill"});
    // The ice face's names on the same animator.
    AddClips(o, kBack, {"appear", "move", "wait", "damage", "dead", "dead_finish", "signal", "change", "skill"});
    o->AddComponent<EnemyIceFlameBossController>();
    return o;
}

const EnemyIceFlameBossController::FaceClips& EnemyIceFlameBossController::Face(FaceType face) {
    static const FaceClips kFlame = MakeFace(kFront), kIce = MakeFace(kBack);
    return face == FaceType::Ice ? kIce : kFlame;
}

float EnemyIceFlameBossController::getFaceTypeChangeTime() {
    // Each cycle takes the next draw of the shared seed.
    return SharedSeconds(Param1(), Param2(), faceTimeDraws++, kDefaultFaceTime);
}

bool EnemyIceFlameBossController::ChangeFaceType(FaceType face) {
    if (face == activeFaceType) return false;
    Play(Face(activeFaceType).change, false);
    activeFaceType = face;
    return true;
}

void EnemyIceFlameBossController::InitWait() {
    EnemyBaseController::InitWait();
    if (!faceTypeSignalWaitTimer) {
        faceTypeSignalWaitTimer.emplace();
        faceTypeSignalWaitTimer->Reset(getFaceTypeChangeTime());
        execType = ExecType::Wait;
    }
    Play(clips().wait, false);
}

void EnemyIceFlameBossController::LateUpdateObject(float deltaTime) {
    StageKindBase::LateUpdateObject(deltaTime);
    // Each client's states run on its own clock between the room's barriers; the frames of ball
    // play are the same on all of them.
    if (IsLifeZero() || IsDown() || !IsBallPlayFrame()) return;
    StepFaceCycle(deltaTime);
}

void EnemyIceFlameBossController::StepFaceCycle(float deltaTime) {
    switch (execType) {
        case ExecType::Wait:
            if (!faceTypeSignalWaitTimer) break;
            faceTypeSignalWaitTimer->Update(deltaTime);
            if (!faceTypeSignalWaitTimer->finished) break;
            faceTypeSignalWaitTimer.reset();
            faceTypeChangeWaitTimer.emplace();
            faceTypeChangeWaitTimer->Reset(1.0f);
            Play(Face(activeFaceType).signal, false);
            execType = ExecType::Signal;
            OpenInvincibleWindow(changeInvincibleTime);
            break;
        case ExecType::Signal:
            if (!faceTypeChangeWaitTimer) break;
            faceTypeChangeWaitTimer->Update(deltaTime);
            if (!faceTypeChangeWaitTimer->finished) break;
            isGravity = true;
            speed.y = kHopSpeed;
            execType = ExecType::Jump;
            break;
        case ExecType::Jump:
            if (speed.y > 0.0f) break;
            speed.y = 0.0f;
            isGravity = false;
            if (ChangeFaceType(activeFaceType == FaceType::Flame ? FaceType::Ice : FaceType::Flame)) {
                faceTypeChangeWaitTimer.reset();
                faceTypeChangeTimer.emplace();
                faceTypeChangeTimer->Reset(1.0f);
                execType = ExecType::Change;
            }
            break;
        case ExecType::Change:
            if (!faceTypeChangeTimer) break;
            faceTypeChangeTimer->Update(deltaTime);
            if (!faceTypeChangeTimer->finished) break;
            isGravity = true;
            faceTypeChangeTimer.reset();
            faceTypeSignalWaitTimer.emplace();
            faceTypeSignalWaitTimer->Reset(getFaceTypeChangeTime());
            if (IsState(ObjectState::Wait)) Play(clips().wait, false);
            execType = ExecType::Wait;
            break;
        case ExecType::None:
            break;
    }
}

void EnemyIceFlameBossController::InitTurnAttack() {
    StageKindBase::InitTurnAttack();
    Play(GetSkillAnimeNameHash(0), false);
}

void EnemyIceFlameBossController::SetInterruptedData() {
    StageKindBase::SetInterruptedData();
    activeFaceType = FaceType::Flame;
    faceTypeSignalWaitTimer.reset();
    faceTypeChangeWaitTimer.reset();
    faceTypeChangeTimer.reset();
    execType = ExecType::None;
}

std::string EnemyIceFlameBossController::DigestState() const {
    return StageKindBase::DigestState() +
           fmt::format("|face{}:{}:{}", static_cast<int32_t>(activeFaceType), static_cast<int32_t>(execType), faceTimeDraws);
}

}  // namespace Ovani::Battle
