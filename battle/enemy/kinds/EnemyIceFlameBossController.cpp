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

void EnemyIceFlameBossController::StartCycle() {
    faceTypeSignalWaitTimer.emplace();
    faceTypeSignalWaitTimer->Reset(getFaceTypeChangeTime());
    execType = ExecType::Wait;
}

void EnemyIceFlameBossController::InitWait() {
    EnemyBaseController::InitWait();
    // Only the first wait starts the cycle. Coming back to the wait from a hit or a turn attack
    // keeps the running cycle's timers and step: each client's hit ends on its own clock, while
    // the cycle's steps are the turn player's, so a cycle begun again on one copy would refuse
    // the steps the others take and stay on the other face.
    if (execType == ExecType::None) StartCycle();
    Play(clips().wait, false);
}

void EnemyIceFlameBossController::LateUpdateObject(float deltaTime) {
    StageKindBase::LateUpdateObject(deltaTime);
    if (IsLifeZero() || IsDown() || !IsState(ObjectState::Wait) || !IsBallPlayFrame()) return;
    // Every copy keeps the cycle's time near the turn player's, for the turn that passes to it;
    // a copy whose time ran out first waits for the step.
    const std::optional<ExecType> step = DueStep(deltaTime);
    if (step && IsStepDecidingFrame()) DecideStep(static_cast<int32_t>(*step));
}

std::optional<EnemyIceFlameBossController::ExecType> EnemyIceFlameBossController::DueStep(float deltaTime) {
    auto ran = [deltaTime](std::optional<EnemyTimer>& timer) {
        if (!timer) return false;
        timer->Update(deltaTime);
        return timer->finished;
    };
    switch (execType) {
        case ExecType::Wait: return ran(faceTypeSignalWaitTimer) ? std::optional(ExecType::Signal) : std::nullopt;
        case ExecType::Signal: return ran(faceTypeChangeWaitTimer) ? std::optional(ExecType::Jump) : std::nullopt;
        // The hop peaks as it starts.
        case ExecType::Jump: return ExecType::Change;
        case ExecType::Change: return ran(faceTypeChangeTimer) ? std::optional(ExecType::Wait) : std::nullopt;
        case ExecType::None: break;
    }
    return std::nullopt;
}

bool EnemyIceFlameBossController::ApplyStep(int32_t step, const Engine::Vector3& position) {
    const auto next = static_cast<ExecType>(step);
    const ExecType follows[] = {ExecType::None, ExecType::Signal, ExecType::Jump, ExecType::Change, ExecType::Wait};
    if (step < 1 || step > 4) return false;
    // A copy not yet waiting (its appearance runs on its own clock) when the turn player's first
    // signal comes starts the cycle as the turn player's did at its first wait, with the same draw.
    if (execType == ExecType::None && next == ExecType::Signal) StartCycle();
    if (execType == ExecType::None || follows[static_cast<int32_t>(execType)] != next) return false;
    // Every copy takes the step where the turn player's stood, and the hop moves by the steps
    // alone: a fall left to each copy's physics would stop wherever the end of play found it,
    // which is another frame on each client.
    Engine::Vector3 at = position;
    isGravity = false;
    speed.y = 0.0f;
    switch (next) {
        case ExecType::Signal:
            faceTypeSignalWaitTimer.reset();
            faceTypeChangeWaitTimer.emplace();
            faceTypeChangeWaitTimer->Reset(1.0f);
            Play(Face(activeFaceType).signal, false);
            OpenInvincibleWindow(changeInvincibleTime);
            break;
        case ExecType::Jump:
            // The rise of the hop's one step: it peaks at once.
            at.y += kHopSpeed;
            break;
        case ExecType::Change:
            ChangeFaceType(activeFaceType == FaceType::Flame ? FaceType::Ice : FaceType::Flame);
            faceTypeChangeWaitTimer.reset();
            faceTypeChangeTimer.emplace();
            faceTypeChangeTimer->Reset(1.0f);
            break;
        case ExecType::Wait:
            // It drops back to the ground.
            at.y = groundHeight;
            faceTypeChangeTimer.reset();
            faceTypeSignalWaitTimer.emplace();
            faceTypeSignalWaitTimer->Reset(getFaceTypeChangeTime());
            if (IsState(ObjectState::Wait)) Play(clips().wait, false);
            break;
        case ExecType::None: break;
    }
    set_position(at);
    execType = next;
    return true;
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
