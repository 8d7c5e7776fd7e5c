#pragma once
// What one world of a special-shot gallery quest shows over its play, looked at after each frame:
// the special balls of the kinds watched, and the bullets of the kinds watched under their Guids;
// whether a normal ball came after a special one; whether the world sent damage outside its own
// turn; whether the player's easy mode changed outside a ball's darkened moment; and, at each
// serve after a special ball, whether the scene was still darkened or an enemy still held.
//
//   battle_test::SpecialShotWatch seen{{Ovani::BallObjectIDs::Ball_AliceBall}, {}};
//   ... after each frame: seen.Observe(room.battle(i));
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/GalleryQuest.h"
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/ports/PlayerFlowPorts.h"
#include "engine/core/Coverage.h"
#include "net/room/AppNetworkEvents.h"

namespace battle_test {

struct SpecialShotWatch {
    SpecialShotWatch(std::set<Ovani::ObjectID> ballKinds, std::set<Ovani::ObjectID> bulletKindsWatched)
        : watchBalls(std::move(ballKinds)), watchBullets(std::move(bulletKindsWatched)) {}

    // What is watched.
    std::set<Ovani::ObjectID> watchBalls, watchBullets;

    std::set<Ovani::ObjectID> balls;        // the special balls seen
    std::set<std::string> bullets;          // "guid:kind" of the bullets seen
    std::set<std::string> bulletsAfterPlay;  // those first seen while the battle was not in Play
    std::set<Ovani::ObjectID> bulletKinds;  // their kinds
    bool special = false, normalAfterSpecial = false;
    // The damage events this world sent, and whether one went out while it did not hold the turn.
    uint64_t damageSent = 0;
    bool damageOutOfTurn = false;
    bool easyChanged = false;
    // The serves after a special ball, and whether one found the scene darkened or an enemy held.
    int balanceChecks = 0;
    bool unbalanced = false;

    void Observe(BattleSetup& s) {
        s.Do([&] {
            bool specialNow = false;
            for (const auto* ball : s.balls->Balls()) {
                if (!watchBalls.count(ball->objectID)) continue;
                balls.insert(ball->objectID);
                specialNow = true;
            }
            if (special && !specialNow && !s.balls->Balls().empty()) normalAfterSpecial = true;
            special = special || specialNow;
            for (const auto& ref : Ovani::BulletManager::Of(s.world())->Lists()) {
                if (ref && watchBullets.count(ref->objectID)) {
                    std::string name = ref->guid().ToString() + ":" + std::to_string(static_cast<int32_t>(ref->objectID));
                    if (bullets.insert(name).second && s.director->CurrentState() != Ovani::GameStateID::Play) {
                        bulletsAfterPlay.insert(std::move(name));
                    }
                    bulletKinds.insert(ref->objectID);
                }
            }
            const Engine::Coverage::Counts counts = s.world().Get<Engine::Coverage>().Snapshot();
            const auto& sent = counts.Codes(Engine::Coverage::Family::EventSent);
            const auto found = sent.find(static_cast<int>(Ovani::AppNetworkEventCode::EnemyDamage));
            const uint64_t now = found == sent.end() ? 0 : found->second;
            if (now > damageSent && !s.director->IsMyTurn()) damageOutOfTurn = true;
            damageSent = now;
            // Outside a ball's darkened moment the player's easy mode is the one it began with.
            const auto list = s.balls->Balls();
            const bool guarded = std::any_of(list.begin(), list.end(), [](const auto* b) { return b->IsScreenGuradedFlag; });
            const auto* flags = s.world().Find<Ovani::Battle::Ports::IPlayerControlFlags>();
            if (!guarded && flags && !flags->isEasyPlayerMode()) easyChanged = true;
            if (special && s.director->CurrentState() == Ovani::GameStateID::ServiceShot) {
                ++balanceChecks;
                const auto* enemies = Ovani::Battle::EnemyManager::Of(s.world());
                if (s.director->scenePresentation.tone.filterColor().r != 1.0f || (enemies && enemies->IsMovePaused())) {
                    unbalanced = true;
                }
            }
        });
    }

    // Each of the checks above, for one seat of a room.
    void ExpectPlayedAlikeAndBalanced(size_t seat) const {
        EXPECT_FALSE(damageOutOfTurn) << "seat " << seat;
        EXPECT_GT(damageSent, 0u) << "seat " << seat;
        EXPECT_TRUE(normalAfterSpecial) << "seat " << seat;
        EXPECT_FALSE(easyChanged) << "seat " << seat;
        EXPECT_GT(balanceChecks, 0) << "seat " << seat;
        EXPECT_FALSE(unbalanced) << "seat " << seat;
    }
};

// A special-shot gallery quest played to its end in a room of two as it ships, each world watched
// for `balls` and `bullets`: every client wins alike, each seat sees every watched ball and passes
// the checks above. The two seats' watches, for what a family checks besides.
inline std::vector<SpecialShotWatch> PlayGalleryRoomWatched(uint32_t quest, const std::set<Ovani::ObjectID>& balls,
                                                            const std::set<Ovani::ObjectID>& bullets, long long maxFrames,
                                                            const OvaniClient::BattleScript& script = SpecialShotScript()) {
    std::vector<SpecialShotWatch> seen(2, SpecialShotWatch{balls, bullets});
    const auto watch = [&seen](BattleRoom& room, long long) {
        for (size_t i = 0; i < seen.size(); ++i) seen[i].Observe(room.battle(i));
    };
    const GalleryRun run = PlayGalleryRoom(2, quest, {}, maxFrames, script, watch);
    ExpectAllWonAlike(run);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].balls, balls) << "seat " << i;
        seen[i].ExpectPlayedAlikeAndBalanced(i);
    }
    return seen;
}

}  // namespace battle_test
