// The bomb bumpos' wave in a room of two built the shipping way, before more waves. The turn
// player's hits kill both bumpos at its first serve: the first blows up before it falls, the
// second, the wave's last, falls at once and clears the wave. The second client is held from the
// first kill until the wave's result has passed the turn to it, so it hears both kills, the wave
// result's departures and the turn's passing together: its first bumpo is still blowing up as its
// departure comes, and falls there, at the departure's place in the room's order. Each death
// charges the special gauge once, from the client whose turn the killing blow came in: a late fall
// reckoned in the late client's own turn had charged the gauge a third time. And the fall is judged
// in the wave the bumpo died in: with the final wave next, the late client took its bumpo for the
// final wave's last enemy and played that death alone. Its last group and its wave's clear are
// judged there too: a wave's formations (and their dead groups) are set up only as the next wave's
// enemies appear, after the item move and the player change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyBombBumpoController.h"
#include "battle/enemyskill/GalleryWaveRoom.h"
#include "engine/math/Vector.h"
#include "net/ports/EnemyPorts.h"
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

// What a client's fall of the bumpo that blew up judged, read as the frame it fell in ends.
struct Judged {
    const Ovani::Table::WaveItem* wave = nullptr;  // the wave record its enemy manager reads
    int32_t waveIndex = -1;                        // the wave its director counts
    bool lastEnemy = false;                        // it played the wave's last-enemy effect
    std::vector<int32_t> deadGroups;               // the enemy manager's dead groups, as a set
    std::string formations;                        // the formations' digest, their dead groups too
};

const Ovani::Table::WaveItem* WaveRecordOf(BattleSetup& s) {
    return s.Do([&] { return Ovani::Battle::EnemyManager::Of(s.world())->wave(); });
}

Judged JudgedNow(BattleSetup& s, const Bomb& fallen) {
    return s.Do([&] {
        const auto* enemies = Ovani::Battle::EnemyManager::Of(s.world());
        Judged j;
        j.wave = enemies->wave();
        j.waveIndex = s.director->gameWaveController->WaveIndex;
        j.lastEnemy = fallen.IsEnemyFlags(Ovani::Battle::EnemyFlags::DeadAsTheLastEnemy);
        j.deadGroups.assign(enemies->deadGroups.begin(), enemies->deadGroups.end());
        std::sort(j.deadGroups.begin(), j.deadGroups.end());
        if (const auto* f = s.world().Find<Ovani::Network::Ports::IEnemyPositionManager>()) j.formations = f->GroupsDigest();
        return j;
    });
}

// The room on `waves` (the bomb wave first) after the late client's blast has run out and its
// bumpo has fallen: the gauge the room began with and the two bumpos' charges.
struct LateBlast {
    BattleRoom room;
    int32_t before = 0, charges = 0;
    Bomb* blasting = nullptr;  // the late client's bumpo that blew up
    // Each client's record of the bomb wave, what each client's fall judged, and the record the
    // turn player's formations read as the late client's bumpo falls.
    const Ovani::Table::WaveItem* bombWave[2] = {};
    std::optional<Judged> judged[2];
    const Ovani::Table::WaveItem* turnWaveAtLateFall = nullptr;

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
        bombWave[0] = WaveRecordOf(alice);
        bombWave[1] = WaveRecordOf(bob);
        ASSERT_NE(bombWave[0], nullptr);
        ASSERT_NE(bombWave[1], nullptr);

        bool bobHeld = true;
        room.held = [&bobHeld](size_t client, long long) { return bobHeld && client == 1; };
        Kill(alice, *bombs[0]);
        room.Frames(1);
        ASSERT_TRUE(bombs[0]->IsState(ObjectState::SkillAfterDead));
        Kill(alice, *bombs[1]);
        room.Frames(1);
        ASSERT_TRUE(bombs[1]->IsState(ObjectState::Dead));
        // Alice's wave result passes the turn on; her blast had run out before it.
        ASSERT_TRUE(room.Until([&] {
            if (!judged[0] && !bombs[0]->IsState(ObjectState::SkillAfterDead)) judged[0] = JudgedNow(alice, *bombs[0]);
            return !IsMyTurn(alice);
        }, 600));
        ASSERT_TRUE(judged[0].has_value());
        EXPECT_EQ(Gauge(alice), before + charges);

        // Bob's copy of the bumpo that blew up on Alice's client.
        for (Bomb* b : EnemiesOf<Bomb>(bob.world())) {
            if (b->guid() == bombs[0]->guid()) blasting = b;
        }
        ASSERT_NE(blasting, nullptr);
        ASSERT_FALSE(blasting->IsDown());
        bobHeld = false;
        room.held = nullptr;
        // Its blast had not begun to run when its departure came, in the same frame as the kills.
        room.Frames(1);
        ASSERT_FALSE(blasting->IsState(ObjectState::SkillAfterDead));
        ASSERT_TRUE(blasting->IsDown());
        judged[1] = JudgedNow(bob, *blasting);
        turnWaveAtLateFall = WaveRecordOf(alice);
        // The turn's passing comes after the departures.
        ASSERT_TRUE(room.Until([&] { return IsMyTurn(bob); }, 30));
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

TEST(BombLateDeathRoom, ABumpoStillBlowingUpOnALateClientAsItsDepartureComesFallsThereAndChargesTheGaugeOnce) {
    LateBlast late;
    ASSERT_NO_FATAL_FAILURE(late.Play({kBombWave, kSecondWave, kThirdWave}));
    // Its charge's event, had it been sent, would have come by now.
    late.room.Frames(30);
    // Both bumpos left with their wave, on both clients.
    for (size_t c = 0; c < 2; ++c) EXPECT_TRUE(EnemiesOf<Bomb>(late.room.battle(c).world()).empty()) << "client " << c;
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
    EXPECT_FALSE(late.blasting->IsEnemyFlags(Ovani::Battle::EnemyFlags::SetEventDead));
    late.ExpectTheNextWaveServedAlike();
}

TEST(BombLateDeathRoom, ABumpoThatFallsOnALateClientAfterItsWaveEndedThereIsJudgedInThatWaveAsOnTheTurnPlayer) {
    LateBlast late;
    ASSERT_NO_FATAL_FAILURE(late.Play({kBombWave, kSecondWave, kThirdWave}));
    const Judged& alice = *late.judged[0];
    const Judged& bob = *late.judged[1];
    // Bob heard the wave's end with the kills: his director counts the next wave once the frame
    // his bumpo falls in is over. His formations, and Alice's as she waits for him at the item move, still hold the
    // bumpos' wave.
    EXPECT_EQ(bob.waveIndex, 1);
    EXPECT_EQ(bob.wave, late.bombWave[1]);
    EXPECT_EQ(late.turnWaveAtLateFall, late.bombWave[0]);
    // So both judge the fall in that wave alike: its last group is down (the last-enemy effect
    // plays on both) and both note the same dead groups, in the manager's list and the
    // formations'.
    EXPECT_EQ(alice.wave, late.bombWave[0]);
    EXPECT_TRUE(alice.lastEnemy);
    EXPECT_TRUE(bob.lastEnemy);
    EXPECT_EQ(alice.deadGroups, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(bob.deadGroups, alice.deadGroups);
    EXPECT_NE(alice.formations.find(" dead 0 1"), std::string::npos) << alice.formations;
    EXPECT_EQ(bob.formations, alice.formations);
    // The wave clear Bob's fall reports again, in his turn, asks for no wave past the next.
    late.ExpectTheNextWaveServedAlike();
}

}  // namespace
}  // namespace battle_test
