// The wood boss's skills: it drops a seeded number of nuts into the target groups, a nut
// releases its poison, and the wood throws every nut lying on the field, each exploding with a
// share of the wood's attack. The wood holds the enemies' turn while its nuts fly.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/ProcessingTurnSkillMark.h"
#include "battle/enemy/kinds/EnemyWoodController.h"
#include "battle/enemy/kinds/EnemyWoodNutsController.h"
#include "battle/enemyskill/EnemyBossPartSkillActuators.h"
#include "battle/enemyskill/RoomHold.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "engine/core/World.h"
#include "net/ports/BattlePorts.h"

namespace Ovani::Battle {

using namespace EnemySkill;

namespace {

// The order slot holding the turn on this client, or -1 without a director.
int TurnIndex(Engine::World& world) {
    const auto* director = world.Find<Network::Ports::IBattleDirector>();
    return director ? director->playerTurnIndex() : -1;
}

}  // namespace

void ActuateEnemySkillWoodDropNuts::Exec(Engine::World& world, const ActuateSkillParam& content) {
    auto* wood = dynamic_cast<EnemyWoodController*>(FindCasterEnemy(content));
    const auto record = Record(content);
    EnemyManager* enemies = Enemies(world);
    if (!wood || !record) return;
    // Every client draws the same count from the message's seed.
    wood->DropNuts(SeededDraw(content.randSeed, record->Param2, record->Param3), Groups(content));
    // The nuts come in from the turn player's elimination sent during the rustle, a formation
    // change of the target groups: the enemies' turn waits for it on every client, or the turn's
    // next barrier would find it made on a client that heard the turn late and not yet on the
    // turn player.
    if (!enemies) return;
    // Every hold of the wood waits on its latest drop. A drop run while an earlier one's nuts are
    // still due on its sender takes them into its own, under its own groups; one run after them
    // comes after their elimination in the room's order, which has let the earlier holds go.
    wood->nutsAwaitedSince = enemies->EliminationMultisOf(wood->targetDropNutsGroupIndices);
    wood->nutsAwaitedTurn = TurnIndex(world);
    if (wood->dropNutsCount <= 0) return;
    // Held until this client has run or refused a multi elimination of those groups past those
    // counted at the drop (the nuts brought in, or never to come), or the wood is gone or down and
    // asks for none. Another skill's elimination of other groups in the same turn does not count.
    // Nor does the hold outlive the drop's turn: its sender asks for the nuts only while it holds
    // the turn, and the room refuses such a request from anyone else, so once this client has
    // passed the turn on, no elimination of this drop can come (its sender's turn passed before
    // its nuts were due).
    HoldWhile(world, HoldInRoom(world, *wood), [wood = wood->guid()](Engine::World& w) {
        const EnemyManager* now = Enemies(w);
        const auto* tree = dynamic_cast<const EnemyWoodController*>(FindEnemy(wood));
        return now && tree && !tree->IsDown() && TurnIndex(w) == tree->nutsAwaitedTurn &&
               now->EliminationMultisOf(tree->targetDropNutsGroupIndices) == tree->nutsAwaitedSince;
    });
}

void ActuateEnemySkillWoodNutsPoisonRelease::Exec(Engine::World&, const ActuateSkillParam& content) {
    auto* nut = dynamic_cast<EnemyWoodNutsController*>(FindCasterEnemy(content));
    const auto record = Record(content);
    if (!nut || !record) return;
    nut->Event(record->Param1);
}

void ActuateEnemySkillWoodNutsExplosion::Exec(Engine::World& world, const ActuateSkillParam& content) {
    auto* wood = dynamic_cast<EnemyWoodController*>(FindCasterEnemy(content));
    const auto record = Record(content);
    EnemyManager* enemies = Enemies(world);
    if (!wood || !record || !enemies || Groups(content).empty()) return;
    const int32_t power = Scaled(record->Param1, wood->attackPower) / 1000;
    bool thrown = false;
    for (int32_t g : Groups(content)) {
        const auto alive = enemies->GetAliveEnemies(g);
        if (!alive) continue;
        for (const auto* e : *alive) {
            auto* nut = dynamic_cast<EnemyWoodNutsController*>(FindEnemy(e->guid()));
            if (!nut || !nut->IsDrop()) continue;
            // The wood winds up once, before its first nut; with none on the field it stays still.
            if (!thrown) {
                thrown = true;
                wood->turnSkillMarks.Set(TurnSkillMark::WoodDropNuts);
                wood->Attack();
            }
            wood->AddThrowNutsCount();
            nut->Attack(power, wood->attribute);
        }
    }
}

}  // namespace Ovani::Battle
