// The big attacks of the magus hand, the tail-weakness body and the crystal on the whole road,
// in a room of two built the shipping way: the turn player sends the caster's active skill as
// the room's enemy-turn action (1050), the registry finds the kind's actuator on both clients,
// the field pauses and darkens and comes back, both show the attack's effects, the deck HP falls
// once by attack x rate / 1000, as the shot lands or, for the crystal, 1.2 s after its burst,
// and both worlds hold the same objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyCrystalController.h"
#include "battle/enemy/kinds/EnemyMagus.h"
#include "battle/enemy/kinds/EnemyTailWeaknessBodyController.h"
#include "battle/enemyskill/ActuateEnemyFadeActiveSkillBase.h"
#include "battle/standin/BattleStandIns.h"
#include "engine/core/Debug.h"
#include "net/room/AppNetworkManager.h"

namespace battle_test {
namespace {

using Ovani::ActuateSkillParam;
using Ovani::EffectID;
using Ovani::GameStateID;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyManager;

constexpr uint32_t kFadeQuest = 9012, kCrystalQuest = 9019;
// The deck takes this attribute's hits at face value (tests/fixtures/master/battle).
constexpr auto kNeutral = static_cast<Ovani::AttributeID>(5);

struct Row {
    const char* name;
    uint32_t quest, wave;
    uint32_t skill;  // tests/fixtures/master/gallery/fade and crystal
    int32_t rate;    // the row's damage rate
    std::function<bool(const EnemyBaseController&)> isCaster;
    std::vector<int32_t> effects;  // made on both clients and destroyed by the end
    int32_t burst;                 // the effect the shot lands in
    double strikeAfterBurst;       // seconds from that effect to the deck's fall
};

template <class Kind>
std::function<bool(const EnemyBaseController&)> Of() {
    return [](const EnemyBaseController& e) { return dynamic_cast<const Kind*>(&e) != nullptr; };
}

EnemyBaseController* Caster(BattleSetup& s, const Row& row) {
    for (auto* e : EnemyManager::Of(s.world())->Lists()) {
        if (row.isCaster(*e)) return e;
    }
    return nullptr;
}

TEST(FadeBigAttacksRoom, EachKindsBigAttackRunsAlikeOnBothClientsAndStrikesTheDeckOnce) {
    const std::vector<Row> rows = {
        {"magus hand beam", kFadeQuest, 106001, 106011, 500, Of<Ovani::Battle::EnemyMagusHandController>(), {192, 193}, 193, 0.0},
        {"tail-weakness shot", kFadeQuest, 106002, 106012, 500, Of<Ovani::Battle::EnemyTailWeaknessBodyController>(), {160}, 160, 0.0},
        {"crystal meteor", kCrystalQuest, 113001, 113012, 1500, Of<Ovani::Battle::EnemyCrystalController>(), {174}, 174, 1.2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BattleRoom room;
        for (size_t i = 0; i < 2; ++i) {
            UseGalleryQuest(room.battle(i), row.quest, {row.wave});
            room.client(i).world.Get<Engine::GuidSource>().Seed(i + 1);
        }
        room.Start();
        ASSERT_TRUE(room.Until([&] { return room.battle(0).director->CurrentState() == GameStateID::ServiceShot; }, 900));
        room.Frames(5);
        BattleSetup& alice = room.battle(0);
        BattleSetup& bob = room.battle(1);
        std::string guid;
        int32_t attack = 0;
        for (BattleSetup* s : {&alice, &bob}) {
            s->Do([&] {
                s->director->deckHp->InitDeckHp(100000);
                EnemyBaseController* caster = Caster(*s, row);
                ASSERT_NE(caster, nullptr);
                guid = caster->guid().ToString();
                attack = caster->attackPower;
                // An attribute the deck takes at face value: the room event carries the fall as sent.
                caster->attributeID = kNeutral;
            });
        }
        ASSERT_FALSE(guid.empty());
        Engine::LogCapture log;
        alice.Do([&] {
            ActuateSkillParam p;
            p.isEnemy = true;
            p.skillTableID = row.skill;
            p.guidString = guid;
            Ovani::AppNetworkManager::Current().EnemyTurnAction(p);
        });
        ASSERT_TRUE(room.Until([&] { return alice.Do([&] { return EnemyManager::Of(alice.world())->IsActiveSkillPaused(); }); }, 30));
        const auto finished = [&] {
            size_t n = 0;
            for (const auto& e : log.Entries()) n += e.message == "Skill finally";
            return n;
        };
        // The moment the turn player's deck falls, on its own clock.
        double fellAt = -1.0;
        ASSERT_TRUE(room.Until([&] {
            if (fellAt < 0.0 && alice.director->deckHp->DeckHp < 100000) fellAt = alice.standIns->effects->Now();
            return finished() == 2;
        }, 600));
        room.Frames(10);
        const int32_t fall = Ovani::Battle::ActuateEnemyFadeActiveSkillBase::DeckDamage(attack, row.rate);
        EXPECT_GT(fall, 0);
        alice.Do([&] {
            const auto bursts = alice.standIns->effects->Of(EffectID(row.burst));
            ASSERT_EQ(bursts.size(), 1u);
            // The room event comes back to its sender within a few frames.
            const double after = fellAt - bursts[0]->startTime;
            EXPECT_GE(after, row.strikeAfterBurst - 1e-6);
            EXPECT_LT(after, row.strikeAfterBurst + 0.1);
        });
        for (BattleSetup* s : {&alice, &bob}) {
            EXPECT_EQ(s->director->deckHp->DeckHp, 100000 - fall);
            s->Do([&] {
                EXPECT_FALSE(EnemyManager::Of(s->world())->IsActiveSkillPaused());
                for (int32_t id : row.effects) {
                    const auto made = s->standIns->effects->Of(EffectID(id));
                    ASSERT_EQ(made.size(), 1u) << id;
                    EXPECT_TRUE(made[0]->destroyed) << id;
                }
            });
        }
        if (row.wave == 106001) {
            // The beam is stretched from the hand's muzzle to its landing point.
            alice.Do([&] {
                auto* hand = dynamic_cast<Ovani::Battle::EnemyMagusHandController*>(Caster(alice, row));
                ASSERT_NE(hand, nullptr);
                const auto beam = alice.standIns->effects->Of(EffectID(192));
                EXPECT_NEAR(beam[0]->sizeOverLifetime.x,
                            Engine::Vector3::Distance(hand->ActiveSkillMuzzlePosition(), hand->ActiveSkillRandingPosition()), 1e-4f);
                EXPECT_FALSE(beam[0]->active);
            });
        }
        EXPECT_FALSE(log.Contains("Skill Cancelled"));
        // The same objects under the same Guids on both (the ball in play differs between its
        // clients until its barrier, so the rest waits for the gallery's room run).
        EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
    }
}

}  // namespace
}  // namespace battle_test
