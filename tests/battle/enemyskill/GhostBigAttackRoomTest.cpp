// The ghost's big attack on the whole road, in a room of two built the shipping way: the lamp's
// light reveals the ghost through the room (1075), the turn player sends its big attack as the
// room's enemy-turn action (1050), the registry finds the ghost's actuator on both worlds, the
// field pauses and comes back, the deck HP falls once, and the ghost turns invisible again on
// both, out of reach, until the next light reveals it once more.
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleRoom.h"
#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyGhostController.h"
#include "battle/enemy/kinds/EnemyGhostInvisibleController.h"
#include "battle/enemyskill/ActuateEnemyFadeActiveSkillBase.h"
#include "battle/standin/BattleStandIns.h"
#include "engine/core/Debug.h"
#include "net/room/AppNetworkManager.h"

namespace battle_test {
namespace {

using Ovani::Battle::EnemyGhostController;
using Ovani::Battle::EnemyManager;

// tests/fixtures/master/gallery/fade: the ghost's wave and its big attack (rate 500).
constexpr uint32_t kFadeQuest = 9012, kGhostWave = 106003, kGhostBigAttack = 106014;
constexpr auto kNeutral = static_cast<Ovani::AttributeID>(5);

EnemyGhostController* Ghost(BattleSetup& s) {
    for (auto* e : EnemyManager::Of(s.world())->Lists()) {
        if (auto* g = dynamic_cast<EnemyGhostController*>(e)) return g;
    }
    return nullptr;
}

// Shown and in reach, its change settled, on this world.
bool Shown(BattleSetup& s) {
    return s.Do([&] {
        const EnemyGhostController* g = Ghost(s);
        return g && !g->modeChangeTimer && g->IsOwnBodyShown() && g->isHit;
    });
}

// Hidden behind its invisible body and out of reach, its change settled.
bool Hidden(BattleSetup& s) {
    return s.Do([&] {
        const EnemyGhostController* g = Ghost(s);
        return g && !g->modeChangeTimer && !g->IsOwnBodyShown() && !g->isHit && g->invisibleController &&
               g->invisibleController->IsRendererEnabled();
    });
}

void RevealThroughTheRoom(BattleRoom& room) {
    BattleSetup& alice = room.battle(0);
    alice.Do([&] { Ovani::AppNetworkManager::Current().SendEnemyGhostHitLight(*Ghost(alice)); });
}

TEST(GhostBigAttackRoom, TheAttackStrikesOnceHidesTheGhostOnBothWorldsAndTheNextLightRevealsIt) {
    BattleRoom room;
    for (size_t i = 0; i < 2; ++i) {
        UseGalleryQuest(room.battle(i), kFadeQuest, {kGhostWave});
        room.client(i).world.Get<Engine::GuidSource>().Seed(i + 1);
    }
    room.Start();
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    ASSERT_TRUE(room.Until([&] { return alice.director->CurrentState() == Ovani::GameStateID::ServiceShot; }, 900));
    ASSERT_TRUE(room.Until([&] { return Hidden(alice) && Hidden(bob); }, 60));
    RevealThroughTheRoom(room);
    ASSERT_TRUE(room.Until([&] { return Shown(alice) && Shown(bob); }, 60));

    std::string guid;
    int32_t attack = 0;
    for (BattleSetup* s : {&alice, &bob}) {
        s->Do([&] {
            s->director->deckHp->InitDeckHp(100000);
            EnemyGhostController* g = Ghost(*s);
            guid = g->guid().ToString();
            attack = g->attackPower;
            g->attributeID = kNeutral;
        });
    }
    Engine::LogCapture log;
    alice.Do([&] {
        Ovani::ActuateSkillParam p;
        p.isEnemy = true;
        p.skillTableID = kGhostBigAttack;
        p.guidString = guid;
        Ovani::AppNetworkManager::Current().EnemyTurnAction(p);
    });
    const auto paused = [](BattleSetup& s) { return s.Do([&] { return EnemyManager::Of(s.world())->IsActiveSkillPaused(); }); };
    ASSERT_TRUE(room.Until([&] { return paused(alice) && paused(bob); }, 30));
    const auto finished = [&] {
        size_t n = 0;
        for (const auto& e : log.Entries()) n += e.message == "Skill finally";
        return n;
    };
    const int32_t fall = Ovani::Battle::ActuateEnemyFadeActiveSkillBase::DeckDamage(attack, 500);
    ASSERT_GT(fall, 0);
    ASSERT_TRUE(room.Until(
        [&] {
            return finished() == 2 && !paused(alice) && !paused(bob) && alice.director->deckHp->DeckHp == 100000 - fall &&
                   bob.director->deckHp->DeckHp == 100000 - fall;
        },
        600));
    EXPECT_FALSE(log.Contains("Skill Cancelled"));
    for (BattleSetup* s : {&alice, &bob}) {
        // Struck once: the turn world's one fall reached both.
        EXPECT_EQ(s->director->deckHp->DeckHp, 100000 - fall);
        // It turned invisible a second before the end, out of reach; its burst is gone.
        EXPECT_TRUE(Hidden(*s));
        s->Do([&] {
            const auto bursts = s->standIns->effects->Of(Ovani::EffectID(160));
            ASSERT_EQ(bursts.size(), 1u);
            EXPECT_TRUE(bursts[0]->destroyed);
        });
    }
    // The next light reveals it again on both, in reach once more.
    RevealThroughTheRoom(room);
    EXPECT_TRUE(room.Until([&] { return Shown(alice) && Shown(bob); }, 60));
    EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
}

}  // namespace
}  // namespace battle_test
