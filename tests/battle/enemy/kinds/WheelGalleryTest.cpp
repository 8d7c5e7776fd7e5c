// The wheel family's gallery waves through the real director and the scripted player: the ferris
// wheel seats the bumpos of the next three groups and dies with its last rider, the separate body
// stands behind its barrier until both options have gone, the item holders give their items
// (1037 sent and handled), a ball meets the spike wall (1025) and the small gimmicks come on and
// die; a room of two passes the same barriers with the same digests, also when the other client
// hears the options fall late, in one burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/EventTap.h"
#include "battle/GalleryQuest.h"
#include "battle/LateClientRoom.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyFerrisWheel.h"
#include "battle/enemy/kinds/EnemyFieldGimmicks.h"
#include "battle/enemy/kinds/EnemySeparate.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/events/EventRecords.h"

namespace {

using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyFerrisWheelController;
using Ovani::Battle::EnemySeparateController;

constexpr uint32_t kQuest = 9009;
const std::vector<uint32_t> kWaves{103001, 103002};

TEST(WheelGallery, EveryKindComesOnAndDiesSolo) {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kQuest, kWaves);
    battle.Start();
    std::map<int32_t, int> created, killed;
    size_t seated = 0;
    int barrierUps = 0, barrierDowns = 0;
    bool ridersMarked = false;
    std::shared_ptr<battle_test::EventTap<Ovani::ObstacleTriggerParameter>> wallHits;
    battle.Do([&] {
        wallHits = battle_test::EventTap<Ovani::ObstacleTriggerParameter>::On(Ovani::AppNetworkEventCode::ObstacleTrigger);
        auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world());
        enemies->OnEnemyCreated += [&](const EnemyBaseController& e) { ++created[static_cast<int32_t>(e.objectID)]; };
        enemies->OnEnemyKilled += [&](const EnemyBaseController& e) {
            ++killed[static_cast<int32_t>(e.objectID)];
            if (const auto* w = dynamic_cast<const EnemyFerrisWheelController*>(&e)) {
                seated = w->rideOnEnemyList.size();
                ridersMarked = true;
                for (const auto& r : w->rideOnEnemyList) ridersMarked = ridersMarked && r && r->IsLifeZero();
            }
            if (const auto* s = dynamic_cast<const EnemySeparateController*>(&e)) {
                barrierUps = s->barrierUps;
                barrierDowns = s->barrierDowns;
            }
        };
    });
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    battle_test::PlayBattle(battle, driver, 30 * 60 * 6);
    std::string states;
    for (const auto& c : driver.trace()) states += " " + std::to_string(static_cast<int>(c.state)) + "@" + std::to_string(c.frame);
    EXPECT_TRUE(driver.IsWon()) << battle.director->gameWaveController->WaveIndex << states;
    const std::map<int32_t, int> kinds{{237, 1}, {101, 3}, {137, 1}, {138, 2}, {133, 2}, {249, 1}, {120, 1}, {78, 1}, {81, 1}};
    EXPECT_EQ(created, kinds);
    EXPECT_EQ(killed, kinds);
    // Three seats, three riders, all marked as the wheel went.
    EXPECT_EQ(seated, 3u);
    EXPECT_TRUE(ridersMarked);
    // The barrier rose with the options and fell once they had gone.
    EXPECT_GE(barrierUps, 1);
    EXPECT_EQ(barrierDowns, barrierUps);
    // A ball met the spike wall, and the room heard of it.
    ASSERT_FALSE(wallHits->seen.empty());
    EXPECT_EQ(wallHits->seen.front().ObstacleId, Ovani::Battle::EnemySpikeWallController::kObstacleDamageWall);
    EXPECT_FALSE(wallHits->seen.front().IsResist);
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
}

// The wheel dies inside its last rider's death on both clients, before the turn player's next
// wave can begin on the other: a wheel that waited for its next wait step there died in the final
// wave as its last enemy and stood dying at the next barrier.
TEST(WheelGallery, TheWavesPlayAlikeInARoomOfTwo) {
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, kQuest, kWaves, 20000);
    // The wheel's seats, the barrier and what each holder holds are in the enemies' digests.
    battle_test::ExpectAllWonAlike(run, {.waves = 2});
}

// The separate family's pieces on a client's field: the body and its options.
struct SeparatePiecesOnField {
    const EnemySeparateController* body = nullptr;
    std::vector<const EnemyBaseController*> options;
};

SeparatePiecesOnField FindSeparatePieces(Engine::World& world) {
    SeparatePiecesOnField pieces;
    const auto* enemies = Ovani::Battle::EnemyManager::Of(world);
    if (!enemies) return pieces;
    for (auto* o : enemies->GetEnemiesByObjectID(Ovani::ObjectID(EnemySeparateController::kObjectId))) {
        pieces.body = dynamic_cast<const EnemySeparateController*>(o);
    }
    for (auto* o : enemies->GetEnemiesByObjectID(Ovani::ObjectID(Ovani::Battle::EnemySeparateOptionController::kObjectId))) {
        if (const auto* e = dynamic_cast<const EnemyBaseController*>(o)) pieces.options.push_back(e);
    }
    return pieces;
}

// The other client's frames stall from the turn player's first fallen option until the turn
// player's barrier has dropped: it then hears both falls and what follows them in one burst. Left
// to its own clock, its barrier stood on for the options' vanishes, begun only as it heard them,
// and it refused the hits on the body the turn player's copy took meanwhile (the body stood on
// there, full of life, in a wave the turn player had cleared). The barrier now drops on the turn
// player's word, which comes in the burst before those hits.
TEST(WheelGallery, TheBarrierDropsOnTheTurnPlayersWordWhenTheOtherClientHearsTheFallsLate) {
    enum class Stall { Before, On, Over } stall = Stall::Before;
    size_t turnPlayer = 0;
    long long frameOver = -1;
    long long otherDropped = -1;
    auto beforePlay = [&](battle_test::BattleRoom& room) {
        room.held = [&](size_t client, long long) { return client != turnPlayer && stall == Stall::On; };
    };
    auto perFrame = [&](battle_test::BattleRoom& room, long long frame) {
        if (stall == Stall::Before) {
            for (size_t c = 0; c < room.size(); ++c) {
                Engine::World& world = room.client(c).world;
                if (!Ovani::AppNetworkManager::Of(world).IsMyTurn()) continue;
                const SeparatePiecesOnField pieces = FindSeparatePieces(world);
                if (!pieces.body) continue;
                if (std::any_of(pieces.options.begin(), pieces.options.end(),
                                [](const EnemyBaseController* o) { return o->life < 1; })) {
                    turnPlayer = c;
                    stall = Stall::On;
                }
            }
        } else if (stall == Stall::On) {
            const SeparatePiecesOnField pieces = FindSeparatePieces(room.client(turnPlayer).world);
            if (!pieces.body || !pieces.body->IsInvincible()) {
                stall = Stall::Over;
                frameOver = frame;
            }
        } else if (otherDropped < 0) {
            const SeparatePiecesOnField pieces = FindSeparatePieces(room.client(1 - turnPlayer).world);
            if (!pieces.body || !pieces.body->IsInvincible()) otherDropped = frame;
        }
    };
    const battle_test::GalleryRun run =
        battle_test::PlayGalleryRoom(2, kQuest, kWaves, 20000, battle_test::GalleryScript(), perFrame, beforePlay);
    ASSERT_EQ(stall, Stall::Over) << "the turn player's options never fell, or its barrier never dropped";
    ASSERT_GE(otherDropped, 0);
    // The burst's few frames, not the vanish's second and a half.
    EXPECT_LE(otherDropped - frameOver, 10) << "the other client's barrier dropped on its own clock";
    battle_test::ExpectAllWonAlike(run, {.waves = 2});
    EXPECT_EQ(battle_test::FirstParting(run), "");
}

// A watcher that hears of the wheel's turns only with the end of the ball (it fell behind as the
// wheel began to turn in the turn player's ball) takes them one after another: the turns it owes
// are turned before it meets the room at the barrier after the ball, with the seats the turn
// player's wheel shows there.
TEST(WheelGallery, AWatcherThatHearsOfTheTurnsWithTheBallsEndTurnsThemAllBeforeTheBarrier) {
    battle_test::WatcherHeldThroughTheBall hold([](battle_test::BattleSetup& turnPlayer) {
        const auto wheels = battle_test::EnemiesOf<EnemyFerrisWheelController>(turnPlayer.world());
        return std::any_of(wheels.begin(), wheels.end(), [](const auto* w) { return w->IsState(Ovani::ObjectState::Event); });
    });
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(
        2, kQuest, {kWaves.front()}, 20000, battle_test::GalleryScript(),
        [&hold](battle_test::BattleRoom& room, long long frame) { hold.PerFrame(room, frame); },
        [&hold](battle_test::BattleRoom& room) { hold.BeforePlay(room); });
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run));
    EXPECT_EQ(battle_test::FirstParting(run), "");
    EXPECT_GT(hold.heardWithTheBallsEnd, 0) << "no watcher heard of the turns with the ball's end";
}

}  // namespace
