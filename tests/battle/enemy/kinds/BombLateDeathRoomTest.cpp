// The bomb bumpos' wave in a room of two built the shipping way, before more waves. The turn
// player's hits kill both bumpos at its first serve: the first blows up before it falls, the
// second, the wave's last, falls at once and clears the wave. The second client is held from the
// first kill until the wave's result has passed the turn to it, so it hears both kills and the
// turn's passing together, and its first bumpo's blast runs out, and the bumpo falls, in its own
// turn and after its wave. Each death charges the special gauge once, from the client whose turn
// the killing blow came in: the late client's fall, in its turn, had charged the gauge a third
// time. And the fall is judged in the wave the bumpo died in: with the final wave next, the late
// client took its bumpo for the final wave's last enemy and played that death alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyBombBumpoController.h"
#include "battle/enemyskill/GalleryWaveRoom.h"
#include "engine/math/Vector.h"
#include "net/room/AppNetworkManager.h"

namespace battle_test {
namespace {

using Bomb = Ovani::Battle::EnemyBombBumpoController;
using Ovani::ObjectState;

// tests/fixtures/master/gallery/seal: the bomb bumpos' wave and the waves after it.
constexpr uint32_t kSealQuest = 9011, kBombWave = 105001, kSecondWave = 105002, kThirdWave = 105003;

bool IsMyTurn(BattleSetup& s) {
    return s.Do([&] { return Ovani::AppNetworkManager::Of(s.world()).IsMyTurn(); });
}

int32_t Gauge(BattleSetup& s) { return s.director->specialShotParameter.ChargeNumber; }

// The turn world's killing hit on `bomb`, sent to the room as a ball's is.
void Kill(BattleSetup& turnWorld, Bomb& bomb) {
    turnWorld.Do([&] {
        Ovani::AppNetworkManager::Current().EnemyDamage(bomb, bomb.life * 10, false, Engine::Vector3(),
                                                        static_cast<int32_t>(bomb.attributeID), true, 0, true, true, std::nullopt);
    });
}

// The room on `waves` (the bomb wave first) after the late client's blast has run out and its
// bumpo has fallen: the gauge the room began with and the two bumpos' charges.
struct LateBlast {
    BattleRoom room;
    int32_t before = 0, charges = 0;
    Bomb* blasting = nullptr;  // the late client's bumpo that blew up

    void Play(const std::vector<uint32_t>& waves) {
        for (size_t i = 0; i < room.size(); ++i) {
            UseGalleryQuest(room.battle(i), kSealQuest, waves);
            room.client(i).world.Get<Engine::GuidSource>().Seed(static_cast<uint32_t>(i + 1));
        }
        room.Start();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        BattleSetup& alice = room.battle(0);
        BattleSetup& bob = room.battle(1);
        ASSERT_TRUE(room.Until([&] { return alice.director->CurrentState() == Ovani::GameStateID::ServiceShot; }, 900));
        const std::vector<Bomb*> bombs = EnemiesOf<Bomb>(alice.world());
        ASSERT_EQ(bombs.size(), 2u);
        charges = alice.Do([&] {
            const auto* enemies = Ovani::Battle::EnemyManager::Of(alice.world());
            return enemies->CardChargeValueOf(*bombs[0]) + enemies->CardChargeValueOf(*bombs[1]);
        });
        ASSERT_GT(charges, 0);
        before = Gauge(alice);
        ASSERT_EQ(Gauge(bob), before);

        bool bobHeld = true;
        room.held = [&bobHeld](size_t client, long long) { return bobHeld && client == 1; };
        Kill(alice, *bombs[0]);
        room.Frames(1);
        ASSERT_TRUE(bombs[0]->IsState(ObjectState::SkillAfterDead));
        Kill(alice, *bombs[1]);
        room.Frames(1);
        ASSERT_TRUE(bombs[1]->IsState(ObjectState::Dead));
        // Alice's wave result passes the turn on; her blast had run out before it.
        ASSERT_TRUE(room.Until([&] { return !IsMyTurn(alice); }, 600));
        EXPECT_EQ(Gauge(alice), before + charges);

        bobHeld = false;
        room.held = nullptr;
        const std::vector<Bomb*> bobsBombs = EnemiesOf<Bomb>(bob.world());
        ASSERT_EQ(bobsBombs.size(), 2u);
        ASSERT_TRUE(room.Until([&] {
            for (Bomb* b : bobsBombs) {
                if (b->IsState(ObjectState::SkillAfterDead)) blasting = b;
            }
            return blasting != nullptr;
        }, 5));
        // Bob's bumpo falls after his wave result: the turn is his.
        ASSERT_TRUE(IsMyTurn(bob));
        ASSERT_TRUE(room.Until([&] { return !blasting->IsState(ObjectState::SkillAfterDead); }, 60));
        EXPECT_TRUE(IsMyTurn(bob));
    }

    // Both go on to the next wave alike, and at bob's serve nothing of the first wave's is left.
    void ExpectTheNextWaveServedAlike() {
        BattleSetup& alice = room.battle(0);
        BattleSetup& bob = room.battle(1);
        ASSERT_TRUE(room.Until([&] { return bob.director->CurrentState() == Ovani::GameStateID::ServiceShot; }, 900));
        room.Frames(30);
        for (BattleSetup* s : {&alice, &bob}) {
            EXPECT_EQ(s->director->gameWaveController->WaveIndex, 1) << (s == &alice ? "alice" : "bob");
            EXPECT_FALSE(s->director->isWaveClear) << (s == &alice ? "alice" : "bob");
        }
        EXPECT_EQ(Gauge(bob), Gauge(alice));
        EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
    }
};

TEST(BombLateDeathRoom, ABumpoThatFallsOnALateClientAfterTheTurnHasPassedToItChargesTheGaugeOnce) {
    LateBlast late;
    ASSERT_NO_FATAL_FAILURE(late.Play({kBombWave, kSecondWave, kThirdWave}));
    EXPECT_TRUE(late.blasting->IsState(ObjectState::Dead));
    // Its charge's event, had it been sent, would have come by now.
    late.room.Frames(30);
    EXPECT_EQ(Gauge(late.room.battle(0)), late.before + late.charges);
    EXPECT_EQ(Gauge(late.room.battle(1)), late.before + late.charges);
    late.ExpectTheNextWaveServedAlike();
}

TEST(BombLateDeathRoom, ABumpoThatFallsOnALateClientInTheFinalWaveFallsAsAnEnemyOfTheWaveBefore) {
    LateBlast late;
    ASSERT_NO_FATAL_FAILURE(late.Play({kBombWave, kSecondWave}));
    BattleSetup& bob = late.room.battle(1);
    // Bob had already gone on to the final wave: his bumpo falls as any enemy of the wave it died
    // in, not as the final wave's last enemy with its event death.
    ASSERT_EQ(bob.director->gameWaveController->WaveIndex, 1);
    EXPECT_TRUE(late.blasting->IsState(ObjectState::Dead));
    EXPECT_FALSE(late.blasting->IsEnemyFlags(Ovani::Battle::EnemyFlags::SetEventDead));
    late.ExpectTheNextWaveServedAlike();
}

}  // namespace
}  // namespace battle_test
