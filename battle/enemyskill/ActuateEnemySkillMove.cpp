// Move and Escape: the caster walks to a point picked from its turn skill's parameters 0.3 s
// after the skill, and stands there (Move) or runs there and leaves the field (Escape, which
// holds the enemies' turn until the enemy has arrived).
#include <cstdint>
#include <cmath>
#include <optional>

#include "battle/enemy/EnemyBaseController.h"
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
    After(kMoveDelay, [guid = caster->guid(), target] {
        if (EnemyBaseController* c = FindEnemy(guid)) c->StartEventMove(target, kMoveTime);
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
    // The escape clears the mark when the enemy arrives.
    caster->turnSkillMarks.Set(TurnSkillMark::Escape);
    After(kMoveDelay, [guid = caster->guid(), at = *target] {
        if (EnemyBaseController* c = FindEnemy(guid)) c->StartEventEscape(at, kMoveTime);
    });
}

}  // namespace Ovani::Battle
