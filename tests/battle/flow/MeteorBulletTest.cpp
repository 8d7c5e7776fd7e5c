// The meteor shower belongs to the meteor ball: the ball calls it once its performance waits. A
// wait that ends early (an enemy vanishing sends Finish) leaves the shower to finish on its own,
// and its late leaving sends no WaitFinish.
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleWorld.h"
#include "battle/field/FieldIds.h"
#include "battle/skill/BallKinds.h"

namespace {

using Ovani::GameStateID;
using P = Ovani::SpecialShotPhase;

int MeteorShowers(battle_test::BattleWorld& s) {
    return s.Do([&] {
        int n = 0;
        for (const auto& ref : s.registry->lists()) n += ref && ref->objectID == Ovani::ObjectID(400) ? 1 : 0;
        return n;
    });
}

TEST(MeteorBullet, AWaitEndedEarlyLeavesTheShowerToFinishOnItsOwn) {
    battle_test::BattleWorld s;
    s.Start();
    s.Frames(3);
    s.Do([&] {
        auto& card = s.standIns->quest->cards[0];
        card.specialMove = 9903;
        card.specialMoveBallSkill = static_cast<int32_t>(Ovani::BallSkillIDs::Meteo);
        card.specialMoveCost = 1;
    });
    s.EnterBall({0, 0, -5}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait);
    s.Do([&] { s.director->GoShot(); });
    s.Frames(31);  // the floor hint's second
    s.Do([&] { s.director->specialShotParameter.Set(1); });
    ASSERT_TRUE(s.Do([&] { return s.director->RequestSpecialShot(0); }));
    battle_test::ReleaseShot(s);
    for (int i = 0; i < 200 && s.director->specialShotPhase() != P::WaitLoop; ++i) s.Frames(1);
    ASSERT_EQ(s.director->specialShotPhase(), P::WaitLoop);
    s.Frames(2);
    ASSERT_EQ(MeteorShowers(s), 1);

    // An enemy vanished while the performance ran: its Finish ends the wait at once.
    s.Do([&] { s.director->SpecialShotPerformance(P::Finish); });
    std::vector<P> phases;
    for (int i = 0; i < 240; ++i) {
        s.Frames(1);
        const P phase = s.director->specialShotPhase();
        if (phases.empty() || phases.back() != phase) phases.push_back(phase);
    }
    EXPECT_EQ(MeteorShowers(s), 0);
    EXPECT_EQ(phases, std::vector<P>{P::Finish});
    EXPECT_EQ(s.director->CurrentState(), GameStateID::Play);
}

}  // namespace
