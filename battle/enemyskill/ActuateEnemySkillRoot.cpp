// RootBack, RootTopLoop and RootTopShuffle: the formation moves of whole groups, 1 s after the
// dead enemies that will show again have shown their revive effect.
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/actuator/ActuateSkillContent.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemyskill/EnemyGroupSkillActuators.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

using namespace EnemySkill;

namespace {
constexpr SoundID kBirthSet = static_cast<SoundID>(50019);

enum class RootMove { Back, TopLoop };

void MoveRoots(Engine::World& world, const ActuateSkillParam& content, RootMove move) {
    EnemyManager* enemies = Enemies(world);
    if (!enemies || Groups(content).empty()) return;
    EnemyBaseController* caster = FindCasterEnemy(content);
    for (int32_t g : Groups(content)) {
        // The formation of the first target root, or any formation when none is given; a given
        // but empty list leaves a group that steps back alone.
        if (move == RootMove::Back && content.targetRootIndices && content.targetRootIndices->empty()) continue;
        const int32_t root = IndexAt(content.targetRootIndices, 0).value_or(-1);
        const auto dead = enemies->GetDeadEnemies(g, root);
        if (!dead.empty() && caster) caster->PlaySEEnemyBirthSet();
        for (EnemyBaseController* e : dead) e->EmitReviveEffect(e->position(), EnemyBaseController::LocatorType::TurnSkill);
        After(kEffectDelay, [w = &world, g, move] {
            EnemyManager* e = Enemies(*w);
            if (!e) return;
            if (move == RootMove::Back) e->RootBackGroup(g);
            else e->RootTopLoopGroup(g);
        });
    }
}
}  // namespace

void ActuateEnemySkillRootBack::Exec(Engine::World& world, const ActuateSkillParam& content) { MoveRoots(world, content, RootMove::Back); }

void ActuateEnemySkillRootTopLoop::Exec(Engine::World& world, const ActuateSkillParam& content) { MoveRoots(world, content, RootMove::TopLoop); }

void ActuateEnemySkillRootTopShuffle::Exec(Engine::World& world, const ActuateSkillParam& content) {
    if (EnemyBaseController* caster = FindCasterEnemy(content)) caster->PlayOneShot(kBirthSet);
    // More than one group: each goes back to its top as it re-forms.
    const std::vector<int32_t> groups = Groups(content);
    const bool force = groups.size() > 1;
    After(kEffectDelay, [w = &world, groups, force] {
        if (EnemyManager* e = Enemies(*w)) e->RootTopShuffleGroup(groups, force);
    });
}

}  // namespace Ovani::Battle
