// The player skills in a battle built the shipping way: the skill manager's dispatch reaches the
// actuator on the turn player's client, whose bullets leave as the room's creation events and are
// built where they arrive, and whose changes to the balls land on the balls in play.
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleWorld.h"
#include "battle/EventTap.h"
#include "battle/field/BallBaseController.h"
#include "battle/ports/PlayerSkillPorts.h"
#include "engine/core/Debug.h"
#include "net/room/events/EventRecords.h"
#include "support/MasterFixtureLoader.h"

namespace battle_test {
namespace {

using Engine::Vector3;

class PlayerSkillBattle : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Start();
        battle.Frames(2);
        battle.Do([] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle"); });
        battle.ForcePlay();
        ball = battle.EnterBall({0, 0, -5}, 0.0f, 20000, 10.0f);
        ASSERT_NE(ball, nullptr);
    }
    void Actuate(int32_t skillID, uint32_t effectID, bool tap = true) {
        battle.Do([&] {
            if (tap) created = EventTap<Ovani::CreateParameter>::On(Ovani::AppNetworkEventCode::CreateObject);
            Ovani::BattlePorts::PlayerSkillActuation a;
            a.skillID = skillID;
            a.isSkillItem = true;
            a.position = Vector3(1.0f, 0.0f, 4.0f);
            a.playerSkillEffectID = effectID;
            a.guidString = ball->guidString;
            auto* skills = battle.world().Find<Ovani::BattlePorts::IPlayerSkillActuator>();
            ASSERT_NE(skills, nullptr);
            skills->ActuateSkill(a);
        });
    }
    BattleWorld battle;
    Ovani::BallBaseController* ball = nullptr;
    std::shared_ptr<EventTap<Ovani::CreateParameter>> created;
};

TEST_F(PlayerSkillBattle, ThePenetratorsRingLeavesAsSevenCreationsOfItsKind) {
    Actuate(7, 9701);
    ASSERT_EQ(created->seen.size(), 7u);
    for (size_t k = 0; k < created->seen.size(); ++k) {
        const Ovani::CreateParameter& c = created->seen[k];
        EXPECT_EQ(c.ObjectId, 41);
        EXPECT_EQ(c.ObjectType, static_cast<int32_t>(Ovani::ObjectTypeID::Bullet));
        EXPECT_NEAR(Vector3(c.Rotation).y, 51.0f * static_cast<float>(k), 0.25f);
        EXPECT_NEAR(Vector3(c.Position).y, 1.0f / 3.0f, 0.01f);
        ASSERT_TRUE(c.CustomParams);
        Ovani::BulletCreateParam record;
        std::string why;
        ASSERT_TRUE(Ovani::ParseCreateParam(*c.CustomParams, record, why)) << why;
        EXPECT_EQ(record.AttackPower, 800);
        EXPECT_EQ(record.SkillTableID, 9701u);
    }
}

// The penetrator's kind is among the pools: every creation is built where it arrives, and the
// shots fly out for their move time and are gone.
TEST_F(PlayerSkillBattle, ThePenetratorsAreBuiltWhereTheirCreationsArriveAndFlyOut) {
    Engine::LogCapture log;
    const size_t before = battle.Do([&] { return battle.registry->lists().size(); });
    Actuate(7, 9701, false);
    battle.Frames(1);
    EXPECT_FALSE(log.Contains(Engine::LogType::Error, "ObjectID.41がロードされていません"));
    EXPECT_EQ(battle.Do([&] { return battle.registry->lists().size(); }), before + 7);
    battle.Frames(3 * 30);
    EXPECT_EQ(battle.Do([&] { return battle.registry->lists().size(); }), before);
}

TEST_F(PlayerSkillBattle, TheLifeHealReachesTheBallInPlay) {
    const int32_t before = battle.Do([&] { return ball->life(); });
    Actuate(13, 9702);
    EXPECT_EQ(battle.Do([&] { return ball->life(); }), before + 3000);
    EXPECT_TRUE(created->seen.empty());
}

}  // namespace
}  // namespace battle_test
