// The ball skill executors prepare each ball as it registers: the flags, the card's or the scaled
// attack, the attribute and the skill's own values; the MultiBall parent sets its children around
// itself on the turn player's client. The registry holds one executor per skill and refuses a
// second one; a ball whose skill has none is prepared as a normal ball.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/FieldIds.h"
#include "app/common/CommonObject.h"
#include "battle/skill/BallExecSkill.h"
#include "battle/skill/BallKinds.h"
#include "battle/skill/BallSkillManager.h"
#include "battle/skill/BallMultiBallController.h"
#include "battle/skill/BallSkillExecutors.h"
#include "battle/skill/BallSuperBallController.h"
#include "battle/skill/SpecialBallController.h"
#include "battle/standin/PortStandIns.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"

namespace {

using Ovani::BallSkillCard;
using Ovani::BallSkillExecMultiBall;
using Ovani::BallSkillIDs;
using Ovani::ObjectID;
namespace Kinds = Ovani::BallObjectIDs;

BallSkillCard Card(int32_t attack, int32_t power, std::array<int32_t, 7> params = {}) {
    BallSkillCard card;
    card.attack = attack;
    Ovani::Network::Ports::IQuestData::SpecialMoveEffectValues effect;
    effect.power = power;
    effect.param = params;
    effect.attribute = Ovani::AttributeID::Blue;
    effect.id = 9901;
    card.effect = effect;
    return card;
}

TEST(BallSkillExecutors, MultiBallChildrenSitOnARingOfOneAndAHalf) {
    struct Row {
        int32_t count;
        std::vector<Engine::Vector3> offsets;
    };
    const std::vector<Row> rows = {
        {3, {{0.0f, 0.0f, 1.5f}, {1.299f, 0.0f, -0.75f}, {-1.299f, 0.0f, -0.75f}}},
        {2, {{1.5f, 0.0f, 0.0f}, {-1.5f, 0.0f, 0.0f}}},
        {1, {{0.0f, 0.0f, 1.5f}}},
        {0, {}},
        {-2, {}},
    };
    for (const Row& row : rows) {
        std::vector<Engine::Vector3> got;
        BallSkillExecMultiBall::EachChildOffset(row.count, [&](const Engine::Vector3& o) { got.push_back(o); });
        ASSERT_EQ(got.size(), row.offsets.size()) << row.count;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, row.offsets[i].x, 1e-3f) << row.count << " #" << i;
            EXPECT_NEAR(got[i].z, row.offsets[i].z, 1e-3f) << row.count << " #" << i;
            EXPECT_EQ(got[i].y, 0.0f);
        }
    }
}

TEST(BallSkillExecutors, ScaledAttacksTruncateAfterTheProduct) {
    struct Row {
        int32_t attack, power, want;
    };
    for (const Row& r : std::vector<Row>{{1234, 1500, 1851}, {1000, 1000, 1000}, {999, 1, 0}, {0, 1500, 0},
                                         // The product stays exact in 64 bits before the float.
                                         {2000000, 1500, 3000000}}) {
        EXPECT_EQ(Card(r.attack, r.power).ScaledAttack(), r.want) << r.attack << " x " << r.power;
    }
    const BallSkillCard card = Card(1000, 1000, {300, 0, 0, 500, 0, 700, 900});
    EXPECT_EQ(card.AttackTimes(1), 300);
    EXPECT_EQ(card.AttackTimes(7), 900);
    EXPECT_EQ(card.AttackTimes(8), 0);  // no such parameter
    EXPECT_EQ(BallSkillCard{}.ScaledAttack(), 0);  // no effect
}

TEST(BallSkillExecutors, TheRegistryHoldsOneExecutorPerSkill) {
    Ovani::BallSkillExecSkillID registry;
    for (int32_t id = 1; id <= Ovani::kBallSkillCount; ++id) EXPECT_TRUE(registry.Has(static_cast<BallSkillIDs>(id))) << id;
    EXPECT_FALSE(registry.Has(BallSkillIDs::Invalid));
    EXPECT_FALSE(registry.Has(static_cast<BallSkillIDs>(21)));
    EXPECT_THROW(registry.AddState(BallSkillIDs::AliceBall, std::make_unique<Ovani::BallSkillExecAliceBall>()), std::logic_error);
}

// A solo battle whose card 0 has special move 9901: attack 1000, power 1500, the move's attribute
// Blue, and `params`.
struct Battle : battle_test::BattleWorld {
    Battle(BallSkillIDs skill, std::array<int32_t, 7> params = {}) {
        Start();
        Frames(3);
        Do([&] {
            auto& card = standIns->quest->cards[0];
            card.specialMove = 9901;
            card.specialMoveBallSkill = static_cast<int32_t>(skill);
            card.attack = 1000;
            card.specialMovePower = 1500;
            card.specialMoveAttribute = Ovani::AttributeID::Blue;
            card.specialMoveParams = params;
            director->gameShotController->ballSkillID = static_cast<int32_t>(skill);
        });
    }
    std::vector<Ovani::BallBaseController*> Make(ObjectID kind) {
        return Do([&] {
            balls->DestroyAll();
            balls->Create(kind, 0, {0, 0, -5}, {0, 0, 0}, 20000, Ovani::ObjectState::Wait, 9901, 0.0f, 20000, 0.0f, 0, 0.0f);
            return balls->Balls();
        });
    }
};

TEST(BallSkillExecutors, EachKindRegistersWithItsSkillsAttackAndFlags) {
    struct Row {
        BallSkillIDs skill;
        ObjectID kind;
        int32_t attack;
        bool specialShot;
    };
    const std::vector<Row> rows = {
        {BallSkillIDs::Normal, Ovani::ObjectIDs::Ball_Normal, 1000, false},
        {BallSkillIDs::AliceBall, Kinds::Ball_AliceBall, 1500, true},
        {BallSkillIDs::SuperBall, Kinds::Ball_SuperBall, 1500, true},
        {BallSkillIDs::MultiBall, Kinds::Ball_Multi_Parent, 1000, true},
    };
    const std::vector<Ovani::BattlePorts::AbilityEffectValues> abilities = {{1, 1, 0, 0, 300}, {7, 2, 5, 1500, 20}};
    for (const Row& row : rows) {
        Battle s(row.skill);
        s.Do([&] { s.standIns->quest->cards[0].abilityEffects = abilities; });
        const auto made = s.Make(row.kind);
        ASSERT_EQ(made.size(), 1u) << static_cast<int>(row.skill);
        Ovani::BallBaseController& ball = *made.front();
        EXPECT_EQ(ball.objectID, row.kind);
        EXPECT_EQ(ball.attackPower, row.attack) << static_cast<int>(row.skill);
        EXPECT_TRUE(ball.IsTouchEvent());
        EXPECT_EQ(ball.IsSpecialShot(), row.specialShot) << static_cast<int>(row.skill);
        EXPECT_EQ(ball.attributeID, Ovani::AttributeID::Red);  // the card's
        // The card's ability effects ride on the ball, in the card's order.
        ASSERT_EQ(ball.inGameAbilityEffectList.size(), abilities.size());
        for (size_t i = 0; i < abilities.size(); ++i) {
            EXPECT_EQ(ball.inGameAbilityEffectList[i].effectType, abilities[i].effectType);
            EXPECT_EQ(ball.inGameAbilityEffectList[i].param1, abilities[i].param1);
            EXPECT_EQ(ball.inGameAbilityEffectList[i].timeMs, abilities[i].timeMs);
        }
    }
}

TEST(BallSkillExecutors, TheMultiBallParentSetsItsChildrenOnTheTurnPlayersClient) {
    Battle s(BallSkillIDs::MultiBall, {3});
    const auto made = s.Make(Kinds::Ball_Multi_Parent);
    ASSERT_EQ(made.size(), 4u);
    auto* parent = dynamic_cast<Ovani::BallMultiBallParentController*>(made[0]);
    ASSERT_NE(parent, nullptr);
    const auto children = s.Do([&] { return parent->MultiOptionBallList(); });
    ASSERT_EQ(children.size(), 3u);
    std::vector<Engine::Vector3> offsets;
    BallSkillExecMultiBall::EachChildOffset(3, [&](const Engine::Vector3& o) { offsets.push_back(o); });
    for (size_t i = 0; i < children.size(); ++i) {
        const auto* child = children[i];
        EXPECT_EQ(child->objectID, Kinds::Ball_Multi_Child);
        EXPECT_EQ(child->attackPower, 1500);  // scaled
        EXPECT_EQ(child->attributeID, Ovani::AttributeID::Blue);  // the move's
        EXPECT_TRUE(child->IsMultiOption());
        EXPECT_TRUE(child->IsSpecialShot());
        EXPECT_TRUE(child->IsWait());
        EXPECT_EQ(child->life(), parent->life());
        // Positions travel in the create record at half precision.
        const Engine::Vector3 d = child->position() - parent->position();
        EXPECT_NEAR(d.x, offsets[i].x, 2e-3f);
        EXPECT_NEAR(d.z, offsets[i].z, 2e-3f);
    }
    // Its release takes the children with it.
    s.Do([&] { s.balls->Destroy(parent); });
    s.Frames(2);
    EXPECT_TRUE(s.Do([&] { return s.balls->Balls().empty(); }));
}

// The record a special ball's bullets copy names the ball that fires them, again after the ball
// goes back to its pool and is made anew under another guid.
TEST(SpecialBall, ItsBulletsRecordNamesTheBallEachTimeItIsMade) {
    Battle s(BallSkillIDs::AliceBall);
    std::vector<std::string> named;
    for (int i = 0; i < 2; ++i) {
        const auto made = s.Make(Kinds::Ball_AliceBall);
        ASSERT_EQ(made.size(), 1u);
        auto* alice = dynamic_cast<Ovani::SpecialBallController*>(made.front());
        ASSERT_NE(alice, nullptr);
        s.Do([&] {
            EXPECT_EQ(alice->BulletParameter.GuidString, alice->guid().ToString());
            EXPECT_EQ(alice->BulletParameter.EntryBallSkillID, 9901u);
            EXPECT_TRUE(alice->BulletParameter.GeneralObjectString.empty());
            named.push_back(alice->BulletParameter.GuidString);
        });
        s.Frames(2);
    }
    EXPECT_NE(named[0], named[1]);
}

TEST(BallSkillExecutors, SkillValuesReachTheSpecialBall) {
    Battle s(BallSkillIDs::RepeatedlyHit, {300, 4, 250, 500, 1200, 700, 900});
    // The repeated hit's own ball is still the shared special ball: run its executor on one.
    s.Do([&] {
        Engine::SceneObject* o = Engine::Instantiate("ball/aliceball");
        auto* ball = o->GetComponent<Ovani::SpecialBallController>();
        ASSERT_NE(ball, nullptr);
        ball->ballSkillID = static_cast<int32_t>(BallSkillIDs::RepeatedlyHit);
        const Ovani::BallSkillExecSkillID registry;
        registry.Add(BallSkillIDs::RepeatedlyHit, *ball, Card(1000, 1500, {300, 4, 250, 500, 1200, 700, 900}));
        EXPECT_EQ(ball->attackPower, 1500);
        EXPECT_EQ(ball->randaNum, 4);
        EXPECT_FLOAT_EQ(ball->randaInterval, 0.25f);
        EXPECT_FLOAT_EQ(ball->randalaunchSpeed, 1.2f);
        std::vector<int32_t> damages;
        for (const auto& p : ball->EnemyDamageParameters) {
            damages.push_back(p.Damage);
            EXPECT_EQ(p.Guid, ball->guid());
        }
        EXPECT_EQ(damages, (std::vector<int32_t>{300, 500, 700, 900}));
        registry.Add(BallSkillIDs::LifeConsumptionBall, *ball, Card(1000, 1000, {2500}));
        EXPECT_EQ(ball->ExplosionPower, 2500);
        registry.Add(BallSkillIDs::ExpandingBall, *ball, Card(1000, 1000, {0, 0, 0, 400}));
        EXPECT_EQ(ball->ExplosionPower, 400);
        EXPECT_THROW(registry.Add(BallSkillIDs::Invalid, *ball, Card(1, 1)), std::out_of_range);
        Engine::Destroy(o);
    });
}

TEST(SuperBall, ItFliesAtItsRateOfTheNormalSpeed) {
    for (int32_t rate : {1000, 500, 1500}) {
        Battle s(BallSkillIDs::SuperBall, {rate, 0});
        const auto made = s.Make(Kinds::Ball_SuperBall);
        ASSERT_EQ(made.size(), 1u);
        auto* ball = made.front();
        const Engine::Vector3 v = s.Do([&] {
            ball->speedPower = 12.0f;
            ball->UpdateSpeedNormal(0.1f);
            return ball->speed;
        });
        EXPECT_NEAR(v.magnitude(), 1.2f * static_cast<float>(rate) * 0.001f, 1e-4f) << rate;
    }
}

// The manager's own table: loaded with the battle, its rows the ball kinds of each skill by ball
// index; released (the pools' start-up table answers meanwhile), loaded again by the local-asset
// reload, and a table that does not load fails the task and leaves nothing loaded.
TEST(BallSkillManager, ItLoadsReleasesAndReloadsItsTable) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    Ovani::Battle::BallSkillManager& manager = *battle.standIns->ballSkills;
    auto kinds = [&](int32_t skill) {
        std::vector<int32_t> out;
        battle.Do([&] {
            if (const auto* row = manager.GetEntity(static_cast<Ovani::BallSkillID>(skill))) {
                for (const auto& ball : row->Balls) out.push_back(static_cast<int32_t>(ball.ObjectID));
            }
        });
        return out;
    };
    ASSERT_TRUE(manager.hBallSkillTable);
    EXPECT_TRUE(manager.IsLoaded());
    EXPECT_EQ(kinds(3), (std::vector<int32_t>{71, 72}));
    EXPECT_EQ(kinds(7), (std::vector<int32_t>{154}));
    EXPECT_EQ(kinds(8), (std::vector<int32_t>{159}));
    EXPECT_TRUE(kinds(21).empty());

    battle.Do([&] { manager.Release(); });
    EXPECT_FALSE(manager.hBallSkillTable);
    EXPECT_EQ(kinds(3), (std::vector<int32_t>{71, 72}));

    Ovani::CommonObject* common = battle.Do([&] {
        Ovani::CommonObject* c = Ovani::CommonObject::Instance();
        if (!c) c = Engine::SceneObject::Create("CommonObject")->AddComponent<Ovani::CommonObject>();
        manager.ReloadWith(*c);
        c->ReloadLocalAssets();
        return c;
    });
    ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return !common->IsLoading(); }, 60));
    EXPECT_TRUE(manager.hBallSkillTable);
    EXPECT_EQ(kinds(7), (std::vector<int32_t>{154}));

    battle.Do([&] { manager.refBallSkillTable = Engine::AssetReference("guid-no-such-table"); });
    auto load = battle.Do([&] {
        manager.Release();
        return manager.Load();
    });
    ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return load.IsCompleted(); }, 60));
    EXPECT_TRUE(load.IsFaulted());
    EXPECT_FALSE(manager.hBallSkillTable);
}

// A loaded battle with one normal ball standing for timed executions to run on.
class BallExecSkill : public ::testing::Test {
protected:
    using State = Ovani::BallExecSkillCloneBall::State;
    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        ball = battle.EnterBall({0, 0, -5}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait);
        ASSERT_NE(ball, nullptr);
    }
    battle_test::BattleWorld battle;
    Ovani::BallBaseController* ball = nullptr;
};

// A timed execution on a ball: one per skill, started only on a normal ball (or a kind of it),
// then Appear, During for its life time, DisAppear and Finish.
TEST_F(BallExecSkill, ACloneBallAppearsLastsItsLifeAndFinishes) {
    const auto id = static_cast<Ovani::PlayerSkillID>(40);
    Ovani::BallExecSkill executions;
    auto clone = std::make_unique<Ovani::BallExecSkillCloneBall>();
    clone->lifeTimer = Framework::Utility::TimeController(0.5f, false, 0.0f);
    Ovani::BallExecSkillCloneBall* first = clone.get();
    executions.Add(id, std::move(clone));
    executions.Add(id, std::make_unique<Ovani::BallExecSkillCloneBall>());
    ASSERT_EQ(executions.GetFunc(id), first);

    executions.Exec(id, battle.director);
    EXPECT_EQ(first->skillID, id);
    EXPECT_EQ(first->state, State::Finish);
    EXPECT_EQ(first->ballController.get(), nullptr);

    executions.Exec(id, ball);
    EXPECT_EQ(first->ballController.get(), ball);
    std::vector<State> states{first->state};
    for (float dt : {0.1f, 0.3f, 0.3f, 0.1f, 0.1f}) {
        executions.UpdateAll(dt);
        states.push_back(first->state);
    }
    EXPECT_EQ(states, (std::vector<State>{State::Appear, State::During, State::During, State::DisAppear, State::Finish,
                                          State::Finish}));
    EXPECT_TRUE(first->isFinish);
    executions.Remove(id);
    executions.Remove(id);
    EXPECT_EQ(executions.GetFunc(id), nullptr);
}

// A timed execution outlives the ball it was started on: once that ball has left the field and
// its body has come back as another ball, the execution names no ball, not the newcomer, and
// runs on to its end.
TEST_F(BallExecSkill, ACloneBallNamesNoBallOnceItsBallsBodyIsAnotherBall) {
    Ovani::BallExecSkillCloneBall clone;
    clone.lifeTimer = Framework::Utility::TimeController(0.5f, false, 0.0f);
    clone.Exec(ball);
    clone.Update(0.1f);
    ASSERT_EQ(clone.ballController.get(), ball);
    battle.Do([&] { battle.registry->DestroySub(ball->guid()); });
    auto* newcomer = battle.EnterBall({2, 0, -3}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait);
    ASSERT_EQ(newcomer, ball) << "the creation takes the body just given back";
    EXPECT_EQ(clone.ballController.get(), nullptr);
    EXPECT_FALSE(clone.ballController);
    for (float dt : {0.3f, 0.3f, 0.1f}) clone.Update(dt);
    EXPECT_EQ(clone.state, State::Finish);
    EXPECT_EQ(clone.ballController.get(), nullptr);
}

// The end of the move's time changes an AliceBall back to a normal ball at its place with its
// life, unless its life already ran out (buzzer beater) or the wave is cleared: then it stays.
TEST(SpecialBall, ItChangesBackUnlessItsLifeRanOutOrTheWaveIsCleared) {
    struct Row {
        const char* what;
        bool buzzerBeater, waveCleared, changesBack;
    };
    const std::vector<Row> rows = {
        {"time up", false, false, true},
        {"buzzer beater", true, false, false},
        {"wave cleared", false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Battle s(BallSkillIDs::AliceBall);
        const auto made = s.Make(Kinds::Ball_AliceBall);
        ASSERT_EQ(made.size(), 1u);
        auto* alice = dynamic_cast<Ovani::SpecialBallController*>(made.front());
        ASSERT_NE(alice, nullptr);
        const Engine::Guid guid = alice->guid();
        s.Do([&] {
            s.director->isWaveClear = row.waveCleared;
            if (row.buzzerBeater) alice->SetBallFlags(Ovani::Flag(Ovani::BallFlags::BuzzerBeater));
            alice->ReturnNormalBall();
        });
        s.Frames(10);
        const auto kinds = s.Do([&] {
            std::vector<std::pair<Engine::Guid, ObjectID>> out;
            for (const auto* ball : s.balls->Balls()) out.emplace_back(ball->guid(), ball->objectID);
            return out;
        });
        ASSERT_EQ(kinds.size(), 1u);
        if (row.changesBack) {
            EXPECT_EQ(kinds[0].second, Ovani::ObjectIDs::Ball_Normal);
            EXPECT_NE(kinds[0].first, guid);
        } else {
            EXPECT_EQ(kinds[0].first, guid);
        }
        s.Do([&] { s.director->isWaveClear = false; });
    }
}

// The end of a move with time left shows every card's special-move gauge empty and takes the
// card's special-shot mark off, through the room's event, and leaves the shared charge as it is;
// an end with no time left changes nothing.
TEST(SpecialBall, TheEndOfAMoveWithTimeLeftEmptiesTheCardGaugesAndTakesTheMarkOff) {
    struct Row {
        const char* what;
        float lifeLeft;
        int32_t gaugeAfter;
        bool markAfter;
    };
    const std::vector<Row> rows = {
        {"time left", 3.0f, 0, false},
        {"no time left", 0.0f, 7, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Battle s(BallSkillIDs::AliceBall);
        const auto made = s.Make(Kinds::Ball_AliceBall);
        ASSERT_EQ(made.size(), 1u);
        auto* alice = made.front();
        auto* panels = dynamic_cast<Ovani::Battle::CardPanelsStandIn*>(s.world().Find<Ovani::Battle::Ports::ICardViews>());
        ASSERT_NE(panels, nullptr);
        s.Do([&] {
            alice->SetBallSkillLife(row.lifeLeft, 5000);
            s.director->specialShotParameter.ChargeNumber = 2500;
            for (int32_t i = 0; i < 4; ++i) panels->UpdateSSGauge(i, 7, i == 0);
            s.standIns->ui->SetCurrentPositionSpecialShotCardIcon(true);
            alice->ReturnNormalBall();
            EXPECT_EQ(alice->BallSkillLife, 0.0f);
        });
        s.Frames(1);
        s.Do([&] {
            EXPECT_EQ(s.director->specialShotParameter.ChargeNumber, 2500);
            EXPECT_EQ(panels->panels[0].gauge, row.gaugeAfter);
            EXPECT_EQ(s.standIns->ui->specialShotCardIcon, row.markAfter);
        });
    }
}

}  // namespace
