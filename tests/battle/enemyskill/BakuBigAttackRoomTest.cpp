// The baku's water beam on the whole road, in a room of two built the shipping way on the baku
// gallery's wave of a baku on two saucers: the turn player sends the skills as the room's
// enemy-turn actions (1050), the registry finds the actuators on both worlds. Once the saucer shot
// has flown both saucers, a big attack that regrows nothing gives the field back at once, and one
// that regrows a saucer keeps the field paused while the baku regrows, then gives it back with the
// saucer standing on both worlds. Each strikes the deck once, from the turn world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GalleryWaveRoom.h"
#include "battle/enemy/kinds/EnemyBakuController.h"
#include "battle/enemy/kinds/EnemyBakuSaucerController.h"
#include "battle/standin/BattleStandIns.h"

namespace battle_test {
namespace {

using Ovani::Battle::EnemyBakuController;
using Ovani::Battle::EnemyBakuSaucerController;
using Ovani::Battle::EnemyManager;

// tests/fixtures/master/gallery/baku: the baku on two saucers (attack 1000), its saucer shot of
// three, and its big attack at a rate of 100 regrowing no saucer or one.
constexpr uint32_t kBakuQuest = 9004, kBakuWave = 98501, kSaucerShot = 98511;
constexpr uint32_t kBigAttackRegrowingNone = 98901, kBigAttackRegrowingOne = 98902;
constexpr auto kNeutral = static_cast<Ovani::AttributeID>(5);

EnemyBakuController* Baku(BattleSetup& s) { return FirstEnemy<EnemyBakuController>(s); }

void Send(BattleSetup& alice, uint32_t skill) { SendEnemyTurnAction(alice, skill, alice.Do([&] { return Baku(alice)->guid().ToString(); })); }

TEST(BakuBigAttackRoom, ARegrowingAttackHoldsTheFieldUntilTheStackStandsAgainOnBothWorlds) {
    BattleRoom room;
    StartAtFirstServe(room, kBakuQuest, kBakuWave);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    const auto saucers = [](BattleSetup& s) { return s.Do([&] { return Baku(s) ? Baku(s)->Saucers().size() : size_t{99}; }); };
    ASSERT_TRUE(room.Until([&] { return saucers(alice) == 2 && saucers(bob) == 2; }, 60));
    // The saucer shot flies both saucers away: the stack is empty on both.
    Send(alice, kSaucerShot);
    // The baku back at rest and no saucer still in flight towards the deck.
    const auto settled = [](BattleSetup& s) {
        return s.Do([&] {
            const EnemyBakuController* b = Baku(s);
            for (auto* e : EnemyManager::Of(s.world())->Lists()) {
                if (dynamic_cast<EnemyBakuSaucerController*>(e) && e->IsState(Ovani::ObjectState::Attack)) return false;
            }
            return b && !b->IsProcessingTurnSkill() && b->IsState(Ovani::ObjectState::Wait);
        });
    };
    ASSERT_TRUE(room.Until([&] { return saucers(alice) == 0 && saucers(bob) == 0 && settled(alice) && settled(bob); }, 600));

    struct Row {
        const char* name;
        uint32_t skill;
        size_t standingAfter;
    };
    Engine::LogCapture log;
    size_t endings = 0;
    for (const Row& row : {Row{"Param4 0 regrows nothing", kBigAttackRegrowingNone, 0}, Row{"Param4 1 regrows one", kBigAttackRegrowingOne, 1}}) {
        SCOPED_TRACE(row.name);
        for (BattleSetup* s : {&alice, &bob}) {
            s->Do([&] {
                s->director->deckHp->InitDeckHp(100000);
                Baku(*s)->attributeID = kNeutral;
            });
        }
        Send(alice, row.skill);
        ASSERT_TRUE(room.Until([&] { return ActiveSkillPaused(alice) && ActiveSkillPaused(bob); }, 30));
        endings += 2;
        // Every frame the baku regrows, its world stays paused.
        bool regrew = false, resumedWhileRegrowing = false;
        const auto watch = [&](BattleSetup& s) {
            s.Do([&] {
                if (!Baku(s)->IsState(Ovani::ObjectState::Reappear)) return;
                regrew = true;
                resumedWhileRegrowing = resumedWhileRegrowing || !EnemyManager::Of(s.world())->IsActiveSkillPaused();
            });
        };
        ASSERT_TRUE(room.Until(
            [&] {
                watch(alice);
                watch(bob);
                return BigAttacksEnded(log) == endings && !ActiveSkillPaused(alice) && !ActiveSkillPaused(bob) && saucers(alice) == row.standingAfter &&
                       saucers(bob) == row.standingAfter && alice.director->deckHp->DeckHp == 99900 && bob.director->deckHp->DeckHp == 99900;
            },
            900));
        EXPECT_EQ(regrew, row.standingAfter > 0);
        EXPECT_FALSE(resumedWhileRegrowing);
        for (BattleSetup* s : {&alice, &bob}) {
            // Attack 1000 at a rate of 100, struck once for the room.
            EXPECT_EQ(s->director->deckHp->DeckHp, 100000 - 100);
            s->Do([&] {
                EXPECT_FALSE(Baku(*s)->IsState(Ovani::ObjectState::Reappear));
                EXPECT_FALSE(Baku(*s)->IsProcessingTurnSkill());
                // Muzzle, beam and impact, made on both and gone by the end.
                for (int32_t id : {201, 198, 199}) {
                    const auto made = s->standIns->effects->Of(Ovani::EffectID(id));
                    ASSERT_FALSE(made.empty()) << id;
                    EXPECT_TRUE(made.back()->destroyed) << id;
                }
            });
        }
        EXPECT_FALSE(log.Contains("Skill Cancelled"));
    }
    EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
}

}  // namespace
}  // namespace battle_test
