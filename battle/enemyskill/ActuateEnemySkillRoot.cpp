// RootBack, RootTopLoop and RootTopShuffle: the formation moves of whole groups, 1 s after the
// dead enemies that will show again have shown their revive effect. Each client makes the move on
// its own clock from the room's message, but only the turn player's groups run on after it: a
// shuffled group waits and the turn player brings its next formation, which the others receive as
// creations. So in a room the caster holds the enemies' turn until its move has run on that client
// and, on the turn player's, until the moved groups stand in their new formations: the turn's
// next action and barrier then follow those creations in the room's order.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "battle/actuator/ActuateSkillContent.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyPositionManager.h"
#include "battle/enemy/ProcessingTurnSkillMark.h"
#include "battle/enemyskill/EnemyGroupSkillActuators.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "battle/enemyskill/RoomHold.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

using namespace EnemySkill;

namespace {
constexpr SoundID kBirthSet = static_cast<SoundID>(50019);

enum class RootMove { Back, TopLoop };

using Hold = std::shared_ptr<ProcessingTurnSkillMark>;

EnemyPositionManager* Formations(Engine::World& world) {
    EnemyManager* enemies = Enemies(world);
    return enemies ? dynamic_cast<EnemyPositionManager*>(enemies->positions()) : nullptr;
}

// Whether an enemy of one of the groups is still on its way off the field: a member a move sent
// off leaves on each client's own clock, and a barrier met meanwhile would find it leaving on one
// client and gone on another.
bool AnyStillLeaving(Engine::World& world, const std::vector<int32_t>& groups) {
    EnemyManager* enemies = Enemies(world);
    if (!enemies) return false;
    for (const EnemyBaseController* e : enemies->Lists()) {
        if (std::find(groups.begin(), groups.end(), e->groupIndex) != groups.end() && e->IsStillLeaving()) return true;
    }
    return false;
}

// Keeps `hold` while any of `groups` still changes formation on this client; it is given back
// when the last copy goes.
void HoldWhileChanging(Engine::World& world, std::vector<int32_t> groups, Hold hold) {
    HoldWhile(world, std::move(hold), [groups = std::move(groups)](Engine::World& w) {
        const EnemyPositionManager* formations = Formations(w);
        if (!formations) return false;
        const bool changing = std::any_of(groups.begin(), groups.end(), [&](int32_t g) { return formations->IsChangingFormation(g); });
        return changing || AnyStillLeaving(w, groups);
    });
}

void MoveRoots(Engine::World& world, const ActuateSkillParam& content, RootMove move) {
    EnemyManager* enemies = Enemies(world);
    if (!enemies || Groups(content).empty()) return;
    EnemyBaseController* caster = FindCasterEnemy(content);
    const Hold hold = caster ? HoldInRoom(world, *caster) : Hold{};
    for (int32_t g : Groups(content)) {
        // The formation of the first target root, or any formation when none is given; a given
        // but empty list leaves a group that steps back alone.
        if (move == RootMove::Back && content.targetRootIndices && content.targetRootIndices->empty()) continue;
        const int32_t root = IndexAt(content.targetRootIndices, 0).value_or(-1);
        const auto dead = enemies->GetDeadEnemies(g, root);
        if (!dead.empty() && caster) caster->PlaySEEnemyBirthSet();
        for (EnemyBaseController* e : dead) e->EmitReviveEffect(e->position(), EnemyBaseController::LocatorType::TurnSkill);
        After(kEffectDelay, [w = &world, g, move, hold] {
            EnemyManager* e = Enemies(*w);
            if (!e) return;
            if (move == RootMove::Back) e->RootBackGroup(g);
            else e->RootTopLoopGroup(g);
            if (hold) HoldWhileChanging(*w, {g}, hold);
        });
    }
}
}  // namespace

void ActuateEnemySkillRootBack::Exec(Engine::World& world, const ActuateSkillParam& content) { MoveRoots(world, content, RootMove::Back); }

void ActuateEnemySkillRootTopLoop::Exec(Engine::World& world, const ActuateSkillParam& content) { MoveRoots(world, content, RootMove::TopLoop); }

void ActuateEnemySkillRootTopShuffle::Exec(Engine::World& world, const ActuateSkillParam& content) {
    EnemyBaseController* caster = FindCasterEnemy(content);
    if (caster) caster->PlayOneShot(kBirthSet);
    EnemyPositionManager* formations = Formations(world);
    if (!formations) return;
    // More than one group: each goes back to its top as it re-forms.
    const std::vector<int32_t> groups = Groups(content);
    const bool force = groups.size() > 1;
    // Ordered now, so that on a client without the turn the turn player's word that it has
    // shuffled the groups runs it as it arrives, should this client's own second end later.
    const int32_t shuffle = formations->ScheduleRootTopShuffle(groups, force);
    After(kEffectDelay, [w = &world, groups, shuffle, hold = caster ? HoldInRoom(world, *caster) : Hold{}] {
        EnemyPositionManager* f = Formations(*w);
        if (!f) return;
        f->RunDueRootTopShuffle(shuffle);
        if (hold) HoldWhileChanging(*w, groups, hold);
    });
}

}  // namespace Ovani::Battle
