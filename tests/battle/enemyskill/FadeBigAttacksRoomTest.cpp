// The big attacks of the magus hand and the tail-weakness body on the whole road, in a
// room of two built the shipping way: the turn player sends the caster's active skill as the
// room's enemy-turn action (1050), the registry finds the kind's actuator on both clients, the
// field pauses and darkens and comes back, both show the attack's effects, the deck HP falls
// once by attack x rate / 1000, and both worlds hold the same objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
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

constexpr uint32_t kFadeQuest = 9012;
// The deck takes this attribute's hits at face value (tests/fixtures/master/battle).
constexpr auto kNeutral = static_cast<Ovani::AttributeID>(5);

struct Row {
    const char* name;
    uint32_t wave;
    uint32_t skill;  // tests/fixtures/master/gallery/fade
    std::function<bool(const EnemyBaseController&)> isCaster;
    std::vector<int32_t> effects;  // made on both clients and destroyed by the end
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
        {"magus hand beam", 106001, 106011, Of<Ovani::Battle::EnemyMagusHandController>(), {192, 193}},
        {"tail-weakness shot", 106002, 106012, Of<Ovani::Battle::EnemyTailWeaknessBodyController>(), {160}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BattleRoom room;
        for (size_t i = 0; i < 2; ++i) {
            UseGalleryQuest(room.battle(i), kFadeQuest, {row.wave});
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
        ASSERT_TRUE(room.Until([&] { return finished() == 2; }, 600));
        room.Frames(10);
        // Both rows strike at a rate of 500.
        const int32_t fall = Ovani::Battle::ActuateEnemyFadeActiveSkillBase::DeckDamage(attack, 500);
        EXPECT_GT(fall, 0);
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
