// Revive and Heal: the caster sends its effects to the target groups' enemies at once, and after
// 1 s the groups come back or their living enemies gain life; the caster is processing until then.
#include <cstdint>
#include <vector>

#include "battle/enemy/ProcessingTurnSkillMark.h"
#include "battle/enemy/EnemiesNow.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemyskill/EnemyGroupSkillActuators.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

using namespace EnemySkill;

namespace {
// se_enemy_birth_set, se_enemy_skill_heal
constexpr SoundID kBirthSet = static_cast<SoundID>(50019), kHeal = static_cast<SoundID>(50045);

std::vector<Engine::Guid> GuidsOf(const BattlePorts::IEnemyTurnAttacks::Enemies& enemies) {
    std::vector<Engine::Guid> out;
    for (const auto* e : enemies) out.push_back(e->guid());
    return out;
}
}  // namespace

void ActuateEnemySkillRevive::Exec(Engine::World& world, const ActuateSkillParam& content) {
    EnemyBaseController* caster = FindCasterEnemy(content);
    EnemyManager* enemies = Enemies(world);
    if (!caster || !enemies) return;
    const auto mark = ProcessingTurnSkillMark::Begin(caster);
    // Nothing to revive: the mark ends here, so the enemies' turn goes on.
    if (Groups(content).empty()) return;
    for (int32_t g : Groups(content)) {
        // A walk over the enemies as they are now: a revive in every enemy turn makes no list.
        bool played = false;
        for (const EnemyBaseController* e : EnemiesNow(*enemies)) {
            if (!IsDeadShownOf(*e, g, -1)) continue;
            if (!played) caster->PlayOneShot(kBirthSet);
            played = true;
            caster->EmitReviveEffect(e->position());
        }
    }
    // Each group comes back after the effects, even one without dead enemies; the first to
    // come back ends the mark.
    for (int32_t g : Groups(content)) {
        After(kEffectDelay, [w = &world, g, mark] {
            if (EnemyManager* e = Enemies(*w)) e->ReviveGroup(g);
            mark->End();
        });
    }
}

void ActuateEnemySkillHeal::Exec(Engine::World& world, const ActuateSkillParam& content) {
    EnemyBaseController* caster = FindCasterEnemy(content);
    const auto record = Record(content);
    EnemyManager* enemies = Enemies(world);
    if (!caster || !record || !enemies) return;
    const auto mark = ProcessingTurnSkillMark::Begin(caster);
    if (Groups(content).empty()) return;
    // Whole units first, as the tables mean it: a type-1 amount below 1000 heals nothing.
    const int32_t healType = record->Param1 / 1000;
    const int32_t amount = record->Param2 / 1000;
    for (int32_t g : Groups(content)) {
        std::vector<Engine::Guid> kept;
        if (const auto alive = enemies->GetAliveEnemies(g)) kept = GuidsOf(*alive);
        if (!kept.empty()) caster->PlayOneShot(kBirthSet);
        for (const Engine::Guid& guid : kept) {
            if (const EnemyBaseController* e = FindEnemy(guid)) caster->EmitReviveEffect(e->position());
        }
        After(kEffectDelay, [kept, healType, amount, mark, casterGuid = caster->guid()] {
            if (!kept.empty()) {
                if (EnemyBaseController* c = FindEnemy(casterGuid)) c->PlayOneShot(kHeal);
            }
            for (const Engine::Guid& guid : kept) {
                EnemyBaseController* e = FindEnemy(guid);
                if (!e) continue;
                const int32_t add = healType == 0 ? amount : healType == 1 ? Scaled(amount, e->maxlife) : 0;
                e->HealLife(add, true);
            }
            mark->End();
        });
    }
}

}  // namespace Ovani::Battle
