// The create records of the balls that leave bullets on their way, read and written by an
// independent JSON reader (python3's json): the record each of their bullets travels with (the
// ball's Guid, the move's effect, the scaled attack, the special-move shooter) and the record a
// special ball is made with when it changes hands, as the ball manager writes it.
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleWorld.h"
#include "battle/field/BallManager.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/skill/BallKinds.h"
#include "battle/skill/BallWallHitSpreadBulletController.h"
#include "engine/json/JsonUtility.h"
#include "serialization/ExternalTool.h"

namespace {

std::string Python(const std::string& text, const std::string& body) {
    OvaniTest::TempFile in;
    in.WriteText(text);
    return OvaniTest::RunPython("import json\nr = json.loads(open('" + in.path() + "').read())\n" + body);
}

TEST(WayBallRecordsPython, TheShotsRecordReadsAndIsReadBothWays) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Do([&] {
        auto& card = battle.standIns->quest->cards[0];
        card.specialMove = 9901;
        card.specialMoveBallSkill = static_cast<int32_t>(Ovani::BallSkillIDs::WallHitSpreadBullet);
        card.specialMovePower = 1500;
        card.specialMoveAttribute = Ovani::AttributeID::Blue;
        card.attack = 1000;
        card.specialMoveParams = {2, 3, 15, 10000, 200};
        battle.balls->Create(Ovani::BallObjectIDs::Ball_WallHitSpreadBullet, 0, {0, 0, -3}, {0, 0, 0}, 20000, Ovani::ObjectState::Move, 1,
                             0.0f, 20000, 0.0f, 0, 0.0f);
    });
    const auto [guid, text] = battle.Do([&] {
        auto* ball = dynamic_cast<Ovani::BallWallHitSpreadBulletController*>(battle.balls->Balls().back());
        return std::make_pair(ball ? ball->guid().ToString() : std::string(), ball ? Engine::JsonUtility::ToJson(ball->BulletParameter)
                                                                                    : std::string());
    });
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(Python(text, "print(r['GuidString'], r['EntryBallSkillID'], r['AttackPower'], r['Attribute'], r['ShooterType'], "
                           "r['IsEnemy'])\n"),
              guid + " 9901 1500 3 4 False\n");
    // python's own text: the keys reversed, the attack changed, a key we do not declare.
    const std::string theirs = Python(text, "r = dict(reversed(list(r.items())))\nr['AttackPower'] = 617\nr['Extra'] = {'a': 1}\n"
                                            "print(json.dumps(r))\n");
    Ovani::BulletCreateParam read;
    std::string why;
    ASSERT_TRUE(Ovani::ParseCreateParam(theirs, read, why)) << why;
    Ovani::BulletCreateParam expected = Engine::JsonUtility::FromJson<Ovani::BulletCreateParam>(text);
    expected.AttackPower = 617;
    EXPECT_EQ(Engine::JsonUtility::ToJson(read), Engine::JsonUtility::ToJson(expected));
}

TEST(WayBallRecordsPython, TheBallsRecordReadsAndIsReadBothWays) {
    Ovani::BallCreateParam ours;
    ours.CardIndex = 2;
    ours.Life = 15000;
    ours.State = Ovani::ObjectState::Move;
    ours.LifeMax = 20000;
    ours.SpeedPower = 12.5f;
    ours.BallSkillTime = 3.25f;
    ours.TransfixCount = 1;
    ours.MovedDistance = 10.5f;
    const std::string text = Engine::JsonUtility::ToJson(ours);
    EXPECT_EQ(Python(text, "print(r['CardIndex'], r['Life'], r['State'], r['LifeMax'], r['SpeedPower'], r['BallSkillTime'], "
                           "r['TransfixCount'], r['MovedDistance'])\n"),
              "2 15000 2 20000 12.5 3.25 1 10.5\n");
    const std::string theirs = Python(text, "r['MovedDistance'] = 20.0\nprint(json.dumps(dict(sorted(r.items()))))\n");
    const auto read = Engine::JsonUtility::FromJson<Ovani::BallCreateParam>(theirs);
    Ovani::BallCreateParam expected = ours;
    expected.MovedDistance = 20.0f;
    EXPECT_EQ(Engine::JsonUtility::ToJson(read), Engine::JsonUtility::ToJson(expected));
}

}  // namespace
