// The meteor's bullet belongs to the meteor ball: the ball launches it once its performance waits,
// and it falls on the ball's own frames. A wait that ends early (an enemy vanishing sends Finish)
// leaves the bullet to finish its fall, and its late disappearance sends no WaitFinish.
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleWorld.h"
#include "battle/field/FieldIds.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/standin/TeamSkillStandIn.h"

namespace {

using Ovani::GameStateID;
using P = Ovani::SpecialShotPhase;

TEST(MeteorBullet, ItFallsOnItsBallsFramesAfterAWaitEndedEarly) {
    battle_test::BattleWorld s;
    s.Start();
    s.Frames(3);
    s.Do([&] {
        auto& card = s.standIns->quest->cards[0];
        card.specialMove = 9903;
        card.specialMoveBallSkill = Ovani::Battle::StandInIDs::MeteorBallSkill;
        card.specialMoveCost = 1;
    });
    s.EnterBall({0, 0, -5}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait);
    s.Do([&] { s.director->GoShot(); });
    s.Frames(31);  // the floor hint's second
    s.Do([&] { s.director->specialShotParameter.Set(1); });
    ASSERT_TRUE(s.Do([&] { return s.director->RequestSpecialShot(0); }));
    auto& bullet = *s.standIns->meteor;
    bullet.fallFrames = 20;
    battle_test::ReleaseShot(s);
    for (int i = 0; i < 200 && s.director->specialShotPhase() != P::WaitLoop; ++i) s.Frames(1);
    ASSERT_EQ(s.director->specialShotPhase(), P::WaitLoop);
    s.Frames(2);
    ASSERT_EQ(bullet.launched, 1);
    ASSERT_TRUE(bullet.falling());

    // An enemy vanished while the performance ran: its Finish ends the wait at once.
    s.Do([&] { s.director->SpecialShotPerformance(P::Finish); });
    std::vector<P> phases;
    for (int i = 0; i < 40; ++i) {
        s.Frames(1);
        const P phase = s.director->specialShotPhase();
        if (phases.empty() || phases.back() != phase) phases.push_back(phase);
    }
    EXPECT_FALSE(bullet.falling());
    EXPECT_EQ(bullet.disappeared, 1);
    EXPECT_EQ(bullet.launched, 1);
    EXPECT_EQ(phases, std::vector<P>{P::Finish});
    EXPECT_EQ(s.director->CurrentState(), GameStateID::Play);
}

}  // namespace
