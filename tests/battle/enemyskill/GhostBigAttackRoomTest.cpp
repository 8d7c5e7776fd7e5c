// The ghost's big attack on the whole road, in a room of two built the shipping way: the lamp's
// light reveals the ghost through the room (1075), the turn player sends its big attack as the
// room's enemy-turn action (1050), the registry finds the ghost's actuator on both worlds, the
// field pauses and comes back, the deck HP falls once, and the ghost turns invisible again on
// both, out of reach, until the next light reveals it once more.
#include <gtest/gtest.h>

#include <string>

#include "GalleryWaveRoom.h"
#include "battle/enemy/kinds/EnemyGhostController.h"
#include "battle/enemy/kinds/EnemyGhostDeadLightController.h"
#include "battle/enemy/kinds/EnemyGhostInvisibleController.h"
#include "battle/enemyskill/ActuateEnemyFadeActiveSkillBase.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/BattleDigest.h"
#include "battle/standin/BattleStandIns.h"

namespace battle_test {
namespace {

using Ovani::Battle::EnemyGhostController;

// tests/fixtures/master/gallery/fade: the ghost's wave, whose lamp stays lit through the turn and
// comes back after each, and the ghost's big attack (rate 500).
constexpr uint32_t kFadeQuest = 9012, kGhostWave = 106003, kGhostBigAttack = 106014;
constexpr auto kNeutral = static_cast<Ovani::AttributeID>(5);

// Shown and in reach, its change settled, on this world.
bool Shown(BattleSetup& s) {
    return s.Do([&] {
        const auto* g = FirstEnemy<EnemyGhostController>(s);
        return g && g->life > 0 && !g->modeChangeTimer && g->IsOwnBodyShown() && g->isHit;
    });
}

// Hidden behind its invisible body and out of reach, its change settled.
bool Hidden(BattleSetup& s) {
    return s.Do([&] {
        const auto* g = FirstEnemy<EnemyGhostController>(s);
        return g && !g->modeChangeTimer && !g->IsOwnBodyShown() && !g->isHit && g->invisibleController &&
               g->invisibleController->IsRendererEnabled();
    });
}

// What the light zone does on the turn world as it touches the invisible body (before play, the
// zone itself does nothing).
void LightTouchesTheBody(BattleSetup& turnWorld) {
    turnWorld.Do([&] { Ovani::AppNetworkManager::Current().SendEnemyGhostHitLight(*FirstEnemy<EnemyGhostController>(turnWorld)); });
}

TEST(GhostBigAttackRoom, TheAttackStrikesOnceHidesTheGhostOnBothWorldsAndTheLightRevealsItAgain) {
    BattleRoom room;
    StartAtFirstServe(room, kFadeQuest, kGhostWave);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    ASSERT_TRUE(room.Until([&] { return Hidden(alice) && Hidden(bob); }, 60));
    LightTouchesTheBody(alice);
    ASSERT_TRUE(room.Until([&] { return Shown(alice) && Shown(bob); }, 60));

    std::string guid;
    int32_t attack = 0;
    for (BattleSetup* s : {&alice, &bob}) {
        s->Do([&] {
            s->director->deckHp->InitDeckHp(100000);
            auto* g = FirstEnemy<EnemyGhostController>(*s);
            guid = g->guid().ToString();
            attack = g->attackPower;
            // An attribute the deck takes at face value: the room event carries the fall as sent.
            g->attributeID = kNeutral;
        });
    }
    Engine::LogCapture log;
    SendEnemyTurnAction(alice, kGhostBigAttack, guid);
    ASSERT_TRUE(room.Until([&] { return ActiveSkillPaused(alice) && ActiveSkillPaused(bob); }, 30));
    const int32_t fall = Ovani::Battle::ActuateEnemyFadeActiveSkillBase::DeckDamage(attack, 500);
    ASSERT_GT(fall, 0);
    // Each world, frame by frame: whether the ghost went all the way invisible, and whether it was
    // ever in reach while not showing.
    bool hid[2] = {false, false}, reachableHidden = false;
    const auto watch = [&] {
        for (size_t i = 0; i < 2; ++i) {
            hid[i] = hid[i] || Hidden(room.battle(i));
            room.battle(i).Do([&] {
                const auto* g = FirstEnemy<EnemyGhostController>(room.battle(i));
                reachableHidden = reachableHidden || (g && !g->modeChangeTimer && !g->IsOwnBodyShown() && g->isHit);
            });
        }
    };
    ASSERT_TRUE(room.Until(
        [&] {
            watch();
            return BigAttacksEnded(log) == 2 && !ActiveSkillPaused(alice) && !ActiveSkillPaused(bob) &&
                   alice.director->deckHp->DeckHp == 100000 - fall && bob.director->deckHp->DeckHp == 100000 - fall;
        },
        600));
    EXPECT_FALSE(log.Contains("Skill Cancelled"));
    for (BattleSetup* s : {&alice, &bob}) {
        // Struck once: the turn world's one fall reached both.
        EXPECT_EQ(s->director->deckHp->DeckHp, 100000 - fall);
        s->Do([&] {
            const auto bursts = s->standIns->effects->Of(Ovani::EffectID(160));
            ASSERT_EQ(bursts.size(), 1u);
            EXPECT_TRUE(bursts[0]->destroyed);
        });
    }
    // The lamp's light reveals it again on both (the zone once play is on, else the same touch
    // by hand): a second reveal starts on each world.
    const auto revealedAgain = [](BattleSetup& s) { return s.Do([&] { return FirstEnemy<EnemyGhostController>(s)->reveals >= 2; }); };
    EXPECT_TRUE(room.Until(
        [&] {
            watch();
            if (Hidden(alice) && alice.director->CurrentState() != Ovani::GameStateID::Play) LightTouchesTheBody(alice);
            return revealedAgain(alice) && revealedAgain(bob);
        },
        150));
    // It turned invisible on both, out of reach all the while.
    EXPECT_TRUE(hid[0]);
    EXPECT_TRUE(hid[1]);
    EXPECT_FALSE(reachableHidden);
    EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
}

// The lit lamps on this world: those still rising, and those standing.
struct LampCount {
    int rising = 0, standing = 0;
};
LampCount Lamps(BattleSetup& s) {
    return s.Do([&] {
        LampCount n;
        for (auto* e : Ovani::Battle::EnemyManager::Of(s.world())->Lists()) {
            if (!dynamic_cast<Ovani::Battle::EnemyGhostDeadLightController*>(e) || e->life <= 0) continue;
            ++(e->IsState(Ovani::ObjectState::Appear) ? n.rising : n.standing);
        }
        return n;
    });
}

std::string Digest(BattleSetup& s) {
    return s.Do([&] { return Ovani::Battle::SharedBattleState("barrier", *s.director, Ovani::ObjectManager::Instance()); });
}

TEST(GhostLampRoom, ALampBroughtBackOutOfPlayDigestsAlikeWhileALateClientStillRaisesIt) {
    BattleRoom room;
    StartAtFirstServe(room, kFadeQuest, kGhostWave);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    // Out of play, as in the enemies' turn when the lamp's group brings it back.
    ASSERT_FALSE(alice.Do([&] { return alice.director->isPlay(); }));
    ASSERT_TRUE(room.Until([&] { return Lamps(alice).rising == 0 && Lamps(bob).rising == 0; }, 120));
    const int standing = Lamps(alice).standing;
    ASSERT_EQ(Lamps(bob).standing, standing);
    // The turn world brings the lamp's group back through the room, as its wait's end does.
    constexpr int32_t kLampGroup = 2;
    alice.Do([&] { Ovani::Battle::EnemyManager::Of(alice.world())->EntryEnemyFromGroupIndex(kLampGroup, false); });
    ASSERT_TRUE(room.Until([&] { return Lamps(alice).rising == 1 && Lamps(bob).rising == 1; }, 60));
    // The second client then runs late: it raises its lamp a few frames after the first.
    int sitOut = 6;
    room.held = [&](size_t client, long long) { return client == 1 && sitOut > 0 && sitOut-- > 0; };
    ASSERT_TRUE(room.Until([&] { return Lamps(alice).standing == standing + 1; }, 90));
    ASSERT_EQ(Lamps(bob).rising, 1);
    // A barrier met now finds the lamp standing on one world and rising on the other: the
    // digests agree all the same.
    EXPECT_EQ(Digest(alice), Digest(bob));
    ASSERT_TRUE(room.Until([&] { return Lamps(bob).standing == standing + 1; }, 30));
    EXPECT_EQ(Digest(alice), Digest(bob));
    EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
}

}  // namespace
}  // namespace battle_test
