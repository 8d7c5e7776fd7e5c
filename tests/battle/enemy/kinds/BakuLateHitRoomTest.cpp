// The baku's hits heard late, in rooms of two built the shipping way: a hit must land on a late
// client's baku as it did on the turn player's, whatever the late client's own clock has played
// of the motions the turn player's baku had already been through.
// - The big attack: the second client is held, as a stalled client is, from the moment the turn
//   player's baku begins to charge until that baku, its beam fired, has been hit again once play
//   came back. The held client hears the firing and that hit in one frame, before its own
//   darkening is over. Counted toward the charge's cancel there, the hit had left the late
//   client's baku standing in its beam with the hit's damage counted, and the turn player's
//   waiting with none (a barrier's digest of 4 and 1028 against 1 and 0).
// - The cancelled charge: the second client is held while the turn player's baku, its charge
//   cancelled by a hit, plays its damage motion out and takes one more hit as it waits. The late
//   client hears both hits at once, and its baku, still in that motion, had added the last hit to
//   the count and stayed out of the damage state (its count ten more than the turn player's).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "battle/GalleryQuest.h"
#include "battle/enemy/kinds/EnemyBakuController.h"
#include "battle/enemyskill/GalleryWaveRoom.h"
#include "engine/math/Vector.h"
#include "net/room/AppNetworkManager.h"

namespace {

using Baku = Ovani::Battle::EnemyBakuController;
using Ovani::ObjectState;

// The gallery's baku that charges its big attack (the landed one), while it lives.
Baku* ChargingBaku(Engine::World& world) {
    for (Baku* b : battle_test::EnemiesOf<Baku>(world)) {
        if (b->isUseActiveSkill && b->life > 0) return b;
    }
    return nullptr;
}

TEST(BakuLateHitRoom, AHitHeardWithTheFiringLandsOnTheBeamAsOnTheTurnPlayersBaku) {
    enum class Phase { BeforeCharge, Held, Released, Watching, Done } phase = Phase::BeforeCharge;
    size_t turn = 0;
    int32_t lifeAtBeam = -1;
    // The late client's baku before its frame: not yet in its beam, and its life.
    bool lateBeforeBeam = false;
    int32_t lateLife = 0;
    bool lateHitBeforeItsBeam = false;
    // The hit's damage reaction on each client, and the frames the late one is watched for it.
    bool turnReacted = false, lateReacted = false;
    int watched = 0;
    const auto perFrame = [&](battle_test::BattleRoom& room, long long) {
        switch (phase) {
            case Phase::BeforeCharge:
                for (size_t i = 0; i < 2; ++i) {
                    Engine::World& world = room.client(i).world;
                    const bool mine = room.client(i).Do([&] { return Ovani::AppNetworkManager::Of(world).IsMyTurn(); });
                    const Baku* baku = ChargingBaku(world);
                    if (!mine || !baku || !baku->IsState(ObjectState::Event)) continue;
                    turn = i;
                    phase = Phase::Held;
                    room.held = [&phase, late = 1 - i](size_t client, long long) { return phase == Phase::Held && client == late; };
                }
                break;
            case Phase::Held: {
                const Baku* baku = ChargingBaku(room.client(turn).world);
                if (!baku) {
                    phase = Phase::Done;
                } else if (lifeAtBeam < 0 && baku->IsState(ObjectState::Attack)) {
                    lifeAtBeam = baku->life;
                } else if (lifeAtBeam >= 0 && baku->life < lifeAtBeam) {
                    phase = Phase::Released;
                    turnReacted = baku->IsState(ObjectState::Damage);
                    const Baku* late = ChargingBaku(room.client(1 - turn).world);
                    lateBeforeBeam = late && !late->IsState(ObjectState::Attack);
                    lateLife = late ? late->life : 0;
                }
                break;
            }
            case Phase::Released: {
                // Frame by frame, until the late client's baku takes the hit.
                const Baku* late = ChargingBaku(room.client(1 - turn).world);
                if (!late || late->life < lateLife) {
                    lateHitBeforeItsBeam = lateBeforeBeam && late;
                    phase = late ? Phase::Watching : Phase::Done;
                    break;
                }
                lateBeforeBeam = !late->IsState(ObjectState::Attack);
                break;
            }
            case Phase::Watching: {
                const Baku* late = ChargingBaku(room.client(1 - turn).world);
                lateReacted = lateReacted || (late && late->IsState(ObjectState::Damage));
                if (!late || ++watched == 60) phase = Phase::Done;
                break;
            }
            case Phase::Done: break;
        }
    };
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, 9004, {}, 54000, battle_test::GalleryScript(), perFrame);
    // The hold came where it is meant to: the late client's baku had not begun its beam as the
    // frame that brought the hit began.
    ASSERT_EQ(phase, Phase::Done);
    EXPECT_TRUE(lateHitBeforeItsBeam);
    // The hit's damage reaction played on both, as its beam was begun for it on the late client.
    EXPECT_TRUE(turnReacted);
    EXPECT_EQ(lateReacted, turnReacted);
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = 5}));
    EXPECT_EQ(battle_test::FirstParting(run), "");
}

// The gallery's wave of the landed baku, whose big attack a damage of a tenth of its life cancels.
constexpr uint32_t kLandedBakuWave = 98002;

TEST(BakuLateHitRoom, AHitHeardWhileTheCancelledChargeStillPlaysLandsAsOnTheWaitingBaku) {
    battle_test::BattleRoom room;
    battle_test::StartAtFirstServe(room, 9004, kLandedBakuWave);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    battle_test::BattleSetup& alice = room.battle(0);
    battle_test::BattleSetup& bob = room.battle(1);
    const auto baku = [](battle_test::BattleSetup& s) { return battle_test::FirstEnemy<Baku>(s); };
    ASSERT_TRUE(room.Until(
        [&] {
            for (battle_test::BattleSetup* s : {&alice, &bob}) {
                if (!baku(*s) || !baku(*s)->IsState(ObjectState::Wait)) return false;
            }
            return true;
        },
        600));
    // The player change ends and play begins on both: the baku charges.
    for (battle_test::BattleSetup* s : {&alice, &bob}) {
        s->Do([&] {
            auto* enemies = Ovani::Battle::EnemyManager::Of(s->world());
            enemies->OnGameStateExitPlayerChange.Invoke();
            enemies->OnGameStateInitPlay.Invoke();
        });
    }
    room.Frames(2);
    for (battle_test::BattleSetup* s : {&alice, &bob}) {
        ASSERT_TRUE(baku(*s)->IsState(ObjectState::Event));
        ASSERT_TRUE(baku(*s)->isEnableActiveSkill);
    }
    bool bobHeld = false;
    room.held = [&bobHeld](size_t client, long long) { return bobHeld && client == 1; };
    // Alice's hits, sent to the room as her client sends a ball's.
    const auto hit = [&](int32_t damage) {
        alice.Do([&] {
            Baku& b = *baku(alice);
            Ovani::AppNetworkManager::Current().EnemyDamage(b, damage, false, Engine::Vector3(), static_cast<int32_t>(b.attributeID), true, 0,
                                                            true, true, std::nullopt);
        });
        room.Frames(1);
    };
    const int32_t limit = baku(alice)->activeSkillCancelDamageLimit;
    ASSERT_GT(limit, 0);
    bobHeld = true;
    hit(limit);
    EXPECT_TRUE(baku(alice)->isActiveSkillCancel);
    ASSERT_TRUE(room.Until([&] { return baku(alice)->IsState(ObjectState::Wait); }, 120));
    hit(10);
    EXPECT_TRUE(baku(alice)->IsState(ObjectState::Damage));
    bobHeld = false;
    ASSERT_TRUE(room.Until([&] { return baku(bob)->life == baku(alice)->life; }, 30));
    for (battle_test::BattleSetup* s : {&alice, &bob}) {
        SCOPED_TRACE(s == &alice ? "alice" : "bob");
        EXPECT_EQ(baku(*s)->activeSkillCancelTakeDamage, limit);
        EXPECT_TRUE(baku(*s)->IsState(ObjectState::Damage));
        EXPECT_FALSE(baku(*s)->isEnableActiveSkill);
    }
    room.Frames(90);
    EXPECT_TRUE(baku(bob)->IsState(ObjectState::Wait));
    EXPECT_EQ(baku(bob)->DigestState(), baku(alice)->DigestState());
}

}  // namespace
