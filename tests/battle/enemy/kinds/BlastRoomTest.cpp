// The blast quest's big bumpo in a room of two whose second client runs late: its charge fills on
// frames of live play, which each client counts on its own, so the end of the charge is the turn
// player's step. Both clients see the same charges end in attacks or be cut off by the enemy
// attack, in the same order, and every barrier's digest agrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/LateClientRoom.h"
#include "battle/enemy/kinds/EnemyBigbumpoController.h"
#include "engine/loop/FrameClock.h"

namespace {

using BigBumpo = Ovani::Battle::EnemyBigbumpoController;

constexpr uint32_t kBlastQuest = 9014;

struct LoadedRoom {
    battle_test::GalleryRun run;
    // Per client: the big bumpo's charges as they went, "charge", "attack" or "cancel", in order.
    std::vector<std::vector<std::string>> charges{2};
    std::vector<float> fullestWait = {0.0f, 0.0f};
};

const LoadedRoom& Played() {
    static const LoadedRoom played = [] {
        LoadedRoom r;
        std::vector<int64_t> seenFrame = {0, 0};
        std::vector<BigBumpo::EventType> lastType(2, BigBumpo::EventType::None);
        std::vector<bool> lastCancel = {false, false};
        auto perFrame = [&r, seenFrame, lastType, lastCancel](battle_test::BattleRoom& room, long long frame) mutable {
            battle_test::WobbleRelay(room, frame);
            for (size_t i = 0; i < 2; ++i) {
                Engine::World& world = room.client(i).world;
                const int64_t now = world.Get<Engine::FrameClock>().frameCount();
                if (now == seenFrame[i]) continue;  // sat the frame out
                seenFrame[i] = now;
                for (BigBumpo* bumpo : battle_test::EnemiesOf<BigBumpo>(world)) {
                    const BigBumpo::EventType type = bumpo->eventType;
                    if (type != lastType[i] && type == BigBumpo::EventType::Charge) r.charges[i].push_back("charge");
                    if (type != lastType[i] && type == BigBumpo::EventType::Attack) r.charges[i].push_back("attack");
                    if (bumpo->IsChargeCancel() && !lastCancel[i]) r.charges[i].push_back("cancel");
                    // A copy waiting for the turn player's step holds its charge short of full.
                    if (type == BigBumpo::EventType::Charge) r.fullestWait[i] = std::max(r.fullestWait[i], bumpo->ChargeRate());
                    lastType[i] = type;
                    lastCancel[i] = bumpo->IsChargeCancel();
                }
            }
        };
        r.run = battle_test::PlayGalleryRoom(2, kBlastQuest, {}, 36000, battle_test::GalleryScript(), perFrame,
                                             battle_test::LoadSecondClient);
        return r;
    }();
    return played;
}

TEST(BlastRoom, ALateClientEndsTheBigBumposChargesAsTheTurnPlayerDoes) {
    const LoadedRoom& r = Played();
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(r.run));
    // At least one charge came to its attack, and both clients took the same ones.
    EXPECT_NE(std::find(r.charges[0].begin(), r.charges[0].end(), "attack"), r.charges[0].end());
    EXPECT_EQ(r.charges[1], r.charges[0]);
    for (size_t i = 0; i < 2; ++i) EXPECT_LT(r.fullestWait[i], 1.0f) << "client " << i;
}

}  // namespace
