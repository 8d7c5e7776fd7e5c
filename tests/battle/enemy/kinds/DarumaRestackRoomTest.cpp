// The restacking daruma's gallery quest (9030) in rooms of two built the shipping way. At its
// enemy turns the daruma restacks: every client runs the turn action, but the bodies still
// standing rise by the room's reappear event (1002), which the turn player's client alone
// raises, once for each body, and every client runs, its own included; the lost bodies come
// again under them as the turn player's creations. However late the second client,
// each raised body rises once on every client, to the same height on both, and the clients agree
// at every barrier.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/GalleryQuest.h"
#include "battle/LateClientRoom.h"
#include "battle/TurnCodeWatch.h"
#include "battle/enemy/kinds/EnemyDarumaController.h"

namespace {

using Ovani::ObjectState;
using Ovani::Battle::EnemyDarumaBodyController;

constexpr uint32_t kRestackGalleryQuestId = 9030;
// tests/fixtures/waves/gallery/restack.py: the daruma on nine bodies restacking two at its first
// four enemy turns.
constexpr uint32_t kRestackWave = 123001;
constexpr int kReappearChild = 1002;

// Per client: the reappear events, and each body's rise as it ends ("guid y"), with the rises
// that did not go up.
struct RestackWatch {
    battle_test::TurnCodeWatch lifts{kReappearChild};
    std::array<std::vector<std::string>, 2> rises;
    std::array<int, 2> notUp{};
    std::array<std::map<std::string, float>, 2> risingFrom;

    void Watch(battle_test::BattleRoom& room) {
        for (size_t i = 0; i < 2; ++i) {
            Engine::World& world = room.battle(i).world();
            room.battle(i).Do([&] {
                lifts.Watch(i, world);
                for (const EnemyDarumaBodyController* body : battle_test::EnemiesOf<EnemyDarumaBodyController>(world)) {
                    const std::string id = body->guid().ToString();
                    const auto rising = risingFrom[i].find(id);
                    if (body->IsState(ObjectState::Reappear)) {
                        if (rising == risingFrom[i].end()) risingFrom[i][id] = body->position().y;
                    } else if (rising != risingFrom[i].end()) {
                        if (!(body->position().y > rising->second + 0.5f)) ++notUp[i];
                        rises[i].push_back(fmt::format("{} {:.3f}", id, body->position().y));
                        risingFrom[i].erase(rising);
                    }
                }
            });
        }
    }
};

TEST(DarumaRestackRoom, EachStandingBodyRisesOnceOnEveryClientByTheTurnPlayersReappear) {
    const std::vector<battle_test::LatePace> paces = {
        {"prompt", {}, {}},
        {"the second client late", {}, battle_test::LoadSecondClient},
    };
    for (const battle_test::LatePace& pace : paces) {
        SCOPED_TRACE(pace.name);
        RestackWatch watch;
        const auto perFrame = [&](battle_test::BattleRoom& room, long long frame) {
            if (pace.perFrame) pace.perFrame(room, frame);
            watch.Watch(room);
        };
        const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, kRestackGalleryQuestId, {kRestackWave}, 40000,
                                                                         battle_test::GalleryScript(), perFrame, pace.beforePlay);
        ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = 1}));
        EXPECT_EQ(battle_test::FirstParting(run), "");
        const battle_test::TurnCodeWatch& lifts = watch.lifts;
        const uint64_t total = lifts.Total();
        // The first two plays each bring a body down, and each restack after them lifts the rest:
        // one on each player's turn.
        EXPECT_GT(lifts.sent[0], 0u) << "no restack on the first player's turn lifted a body";
        EXPECT_GT(lifts.sent[1], 0u) << "no restack on the second player's turn lifted a body";
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE("client " + std::to_string(i));
            EXPECT_EQ(lifts.sentOffTurn[i], 0u) << "only the turn player's client raises the lift";
            EXPECT_EQ(lifts.handled[i], total) << "it runs every lift, its own and the other's";
            EXPECT_EQ(watch.rises[i].size(), total) << "one rise for each lift";
            EXPECT_EQ(watch.notUp[i], 0) << "a lifted body rises";
        }
        EXPECT_EQ(watch.rises[1], watch.rises[0]) << "the same bodies rise to the same heights";
    }
}

}  // namespace
