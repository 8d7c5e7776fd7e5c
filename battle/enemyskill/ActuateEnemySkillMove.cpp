// Move and Escape: the caster walks to a point picked from its turn skill's parameters 0.3 s
// after the skill, and stands there (Move) or runs there and leaves the field (Escape). Both hold
// the enemies' turn from the skill until the caster stands at its target or has left the field.
// The pause and the walk run on each client's own clock, and a client whose relays come late
// hears the skill just before the turn player's arrival at the turn attack's end: without the
// hold it would go on to the next barrier with the caster not yet on its way (or still leaving)
// while the turn player's has long arrived.
#include <cstdint>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/ProcessingTurnSkillMark.h"
#include "battle/enemyskill/EnemyBossPartSkillActuators.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

using namespace EnemySkill;

namespace {
// The pause between the skill's sign and the first step.
constexpr float kMoveDelay = 0.3f;
// The walk's time: the enemy goes at its turn-skill move speed instead.
constexpr float kMoveTime = 1.0f;
// How often a held walk looks whether its caster has got there.
constexpr float kWalkHoldPoll = 1.0f / 60.0f;

// Whether the caster of a move or an escape is still on its way: walking to its target, or (an
// escape's) leaving the field once there.
bool StillOnItsWay(const EnemyBaseController& caster) {
    using Sub = EnemyBaseController::EventSubState;
    if (caster.IsState(ObjectState::Event)) {
        const Sub sub = caster.eventSubStateMachine.GetCurrentState();
        // An escape that has got there leaves the field from its next step.
        return sub == Sub::Escape || (sub == Sub::Move && !caster.IsEventMoveReachToTarget());
    }
    // Leaving: until it is out of the registry (its removal is taken at the frame's end) or waits
    // off the field.
    return caster.IsState(ObjectState::DisAppear) && !caster.IsEnemyFlags(EnemyFlags::DisAppeared);
}

// Keeps `hold` while the caster is on its way; the hold is given back when the last copy goes.
void HoldTurnWhileOnItsWay(Engine::Guid guid, std::shared_ptr<ProcessingTurnSkillMark> hold) {
    const EnemyBaseController* caster = FindEnemy(guid);
    if (!caster || !StillOnItsWay(*caster)) return;
    After(kWalkHoldPoll, [guid, hold = std::move(hold)]() mutable { HoldTurnWhileOnItsWay(guid, std::move(hold)); });
}

// Parameters are thousandths: whole units, truncated toward zero, then a real number.
float Units(int32_t param) { return static_cast<float>(param / 1000); }
}  // namespace

std::optional<Engine::Vector3> EventMoveTarget(int32_t param1, int32_t param2, int32_t param3, int32_t param4,
                                               const Engine::Vector3& from, int32_t seed) {
    if (param1 >= -999 && param1 <= 999) {
        const float d = std::abs(Units(param2));
        // At x = 0 neither side is nearer: the message's seed picks one, alike on every client.
        const bool right = from.x > 0.0f || (from.x == 0.0f && SeededDraw(seed, 0, 1) == 1);
        return Engine::Vector3(right ? d : -d, from.y, from.z);
    }
    if (param1 >= 1000 && param1 <= 1999) return Engine::Vector3(Units(param2), Units(param3), Units(param4));
    return std::nullopt;
}

void ActuateEnemySkillMove::Exec(Engine::World&, const ActuateSkillParam& content) {
    EnemyBaseController* caster = FindCasterEnemy(content);
    const auto record = Record(content);
    if (!caster || !record) return;
    // Any other mode walks to the field's origin.
    const Engine::Vector3 target =
        EventMoveTarget(record->Param1, record->Param2, record->Param3, record->Param4, caster->position(), content.randSeed)
            .value_or(Engine::Vector3(0.0f, 0.0f, 0.0f));
    After(kMoveDelay, [guid = caster->guid(), target, hold = ProcessingTurnSkillMark::Begin(caster)]() mutable {
        EnemyBaseController* c = FindEnemy(guid);
        if (!c) return;
        c->StartEventMove(target, kMoveTime);
        HoldTurnWhileOnItsWay(guid, std::move(hold));
    });
}

void ActuateEnemySkillEscape::Exec(Engine::World&, const ActuateSkillParam& content) {
    EnemyBaseController* caster = FindCasterEnemy(content);
    const auto record = Record(content);
    if (!caster || !record) return;
    const auto target =
        EventMoveTarget(record->Param1, record->Param2, record->Param3, record->Param4, caster->position(), content.randSeed);
    // A mode outside both ranges runs nowhere: the caster is left unmarked, or the enemies'
    // turn would wait for an arrival that never comes.
    if (!target) return;
    // The escape clears the mark when the enemy arrives; the hold stays until it has left.
    caster->turnSkillMarks.Set(TurnSkillMark::Escape);
    After(kMoveDelay, [guid = caster->guid(), at = *target, hold = ProcessingTurnSkillMark::Begin(caster)]() mutable {
        EnemyBaseController* c = FindEnemy(guid);
        if (!c) return;
        c->StartEventEscape(at, kMoveTime);
        HoldTurnWhileOnItsWay(guid, std::move(hold));
    });
}

}  // namespace Ovani::Battle
