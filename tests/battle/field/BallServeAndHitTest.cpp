// What a ball brings to its hits. A served ball pierces its first enemy; a ball made again with
// pierces left keeps them; a special ball rolls the special move's critical rate; the ball's
// buffs raise its attack and make it pierce until they lapse, and a ball from the pool carries
// none; the damage pushes the enemy the way the ball flies and counts for the bullet gauge.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/skill/BallKinds.h"
#include "battle/BattleWorld.h"
#include "battle/EventTap.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallBuffLists.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/standin/PresentationStandIns.h"
#include "engine/scene/SceneObject.h"
#include "net/room/events/EventRecords.h"

namespace battle_test {
namespace {

using Engine::Vector3;
using Ovani::BallBaseController;
using Ovani::BallBuffParameter;
using Ovani::BallBuffType;
using Ovani::EnemyDamageParameter;
using Ovani::ObjectTypeID;
namespace StandInIDs = Ovani::Battle::StandInIDs;

// A reflecting enemy of the base kind at `at`.
// An enemy with a life of its own (one without a maximum life takes nothing).
void PlaceEnemy(BattleSetup& s, const Vector3& at) {
    s.Do([&] {
        s.registry->Entry(Ovani::ObjectID(501), ObjectTypeID::Enemy, at, {0, 180, 0}, 0, std::nullopt);
        const auto& enemies = s.standIns->enemies->objects();
        auto* e = enemies.empty() ? nullptr : dynamic_cast<Ovani::Battle::EnemyBaseController*>(enemies.back().get());
        if (e) e->SetUp(5000, e->attributeID, 0, 0, {});
    });
}

// Steps until the ball has gone past `z` or turned back; whether it went past.
bool PassesZ(BattleSetup& s, BallBaseController* ball, float z, int frames = 60) {
    StepUntil(s.world(), [&] { return ball->position().z > z || ball->forward().z < 0.0f; }, frames);
    return ball->position().z > z && ball->forward().z > 0.0f;
}

// A served ball pierces its first enemy, and shows it: one effect above the ball, a size larger,
// in the ball's colour, made at the serve and replayed (not made again) by a second start; the
// hit that uses the count, or a clear, kills it. A ball whose template has no piercing mark
// pierces all the same and shows nothing.
TEST(BallServe, AServedBallPiercesItsFirstEnemyShowingItAndOneWithoutPierceBounces) {
    constexpr Ovani::EffectID kForceTransfix = Ovani::EffectID(4);
    const struct {
        const char* name;
        bool keepPierce, marked;
    } cases[] = {{"served", true, true}, {"piercing cleared", false, true}, {"template without the mark", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BattleWorld s;
        s.Start();
        s.Frames(3);
        BallBaseController* ball = s.EnterBall({0, 0, -5}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait);
        ASSERT_NE(ball, nullptr);
        s.Do([&] {
            ASSERT_EQ(ball->transfixHideObjects.size(), 1u);
            if (!c.marked) ball->transfixHideObjects.clear();
            ball->attributeID = Ovani::AttributeID::Green;
        });
        auto& effects = *s.standIns->effects;
        const size_t before = effects.Of(kForceTransfix).size();
        s.Do([&] { s.director->GoShot(); });
        s.Frames(31);  // the floor hint's second
        ASSERT_EQ(s.director->CurrentState(), Ovani::GameStateID::ServiceShot);
        ReleaseShot(s);
        ASSERT_TRUE(StepUntil(s.world(), [&] { return s.director->CurrentState() == Ovani::GameStateID::Play; }, 150));
        EXPECT_TRUE(ball->IsForceTransfix());
        EXPECT_EQ(ball->TransfixCounter(), 1);
        EXPECT_EQ(s.Do([&] { return ball->RemainingTransfixCount(); }), 1);
        const auto made = effects.Of(kForceTransfix);
        ASSERT_EQ(made.size(), before + (c.marked ? 1 : 0));
        const auto* fx = c.marked ? made.back() : nullptr;
        if (fx) {
            EXPECT_EQ(fx->layer, "TransparentFX");
            EXPECT_EQ(fx->scale, Vector3(1.2f, 1.2f, 1.2f));
            EXPECT_EQ(fx->rotation, Vector3());
            EXPECT_EQ(fx->materialAttribute, static_cast<int32_t>(Ovani::AttributeID::Green));
            EXPECT_FALSE(fx->destroyed);
            s.Do([&] { ball->InitTransfix(); });
            EXPECT_EQ(effects.Of(kForceTransfix).size(), before + 1) << "a second start replays the one effect";
            EXPECT_FALSE(fx->stopped);
        }
        if (!c.keepPierce) s.Do([&] { ball->ClearTransfixCounter(); });
        // An ordinary serve crawls at the initial speed: the enemy stands just ahead.
        const Vector3 enemyAt = ball->position() + ball->forward() * 1.0f;
        PlaceEnemy(s, enemyAt);
        EXPECT_EQ(PassesZ(s, ball, enemyAt.z + 0.8f, 150), c.keepPierce);
        // The effect lives exactly as long as the piercing does.
        if (fx) {
            EXPECT_EQ(fx->destroyed, !ball->IsForceTransfix()) << "the end of the piercing kills its effect";
        }
        EXPECT_EQ(effects.Of(kForceTransfix).size(), made.size());
    }
}

class BallHits : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        battle.ForcePlay();
        battle.Do([&] {
            damages = EventTap<EnemyDamageParameter>::On(Ovani::AppNetworkEventCode::EnemyDamage, [&](const EnemyDamageParameter&) {
                if (flying) speedAtHit = flying->speed;
            });
            // The field's slope, which a damage must not send for the ball's flight.
            battle.balls->addForce = Vector3(0, 0, 6);
        });
    }
    BallBaseController* Fly(Ovani::ObjectID kind, int32_t transfix = 0) {
        flying = battle.Do([&]() -> BallBaseController* {
            const size_t before = battle.balls->Count();
            battle.balls->Create(kind, 0, {0, 0, 0}, {0, 0, 0}, 60000, Ovani::ObjectState::Move, 1, 0.0f, 60000, 16.0f, transfix, 0.0f);
            return battle.balls->Count() > before ? battle.balls->Balls().back() : nullptr;
        });
        return flying;
    }
    void Clear() {
        battle.Do([&] {
            battle.balls->DestroyAll();
            std::vector<Ovani::ObjectBaseController*> enemies;
            for (const auto& o : battle.registry->lists()) {
                if (o.get() && o->objectTypeID == ObjectTypeID::Enemy) enemies.push_back(o.get());
            }
            for (auto* e : enemies) battle.registry->Remove(e);
        });
        battle.Frames(1);
        flying = nullptr;
    }

    BattleWorld battle;
    std::shared_ptr<EventTap<EnemyDamageParameter>> damages;
    BallBaseController* flying = nullptr;
    Vector3 speedAtHit;
};

TEST_F(BallHits, ASpecialBallRollsTheSpecialMovesCriticalRate) {
    battle.Do([&] {
        auto& card = battle.standIns->quest->cards[0];
        card.criticalRate = 0.0f;
        card.specialMoveCriticalRate = 1.0f;
        battle.director->gameShotController->ballSkillID = static_cast<int32_t>(Ovani::BallSkillIDs::MultiBall);
    });
    struct Case {
        const char* what;
        Ovani::ObjectID kind;
        int32_t ballSkill;
        bool critical;
    };
    const Case cases[] = {
        {"the normal ball", Ovani::ObjectIDs::Ball_Normal, 1, false},
        {"a special ball", Ovani::BallObjectIDs::Ball_Multi_Parent, static_cast<int32_t>(Ovani::BallSkillIDs::MultiBall), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        damages->seen.clear();
        BallBaseController* ball = Fly(c.kind);
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->ballSkillID, c.ballSkill);
        PlaceEnemy(battle, {0, 0, 2});
        PassesZ(battle, ball, 3.0f, 20);
        ASSERT_EQ(damages->seen.size(), 1u);
        EXPECT_EQ(damages->seen[0].IsCritical, c.critical);
        Clear();
    }
}

TEST_F(BallHits, ABallMadeWithPiercesLeftKeepsThem) {
    battle.Do([&] { battle.balls->transfixCount = 1; });
    BallBaseController* ball = Fly(Ovani::ObjectIDs::Ball_Normal, 2);
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->IsForceTransfix());
    EXPECT_EQ(ball->TransfixCounter(), 2);
    EXPECT_EQ(battle.Do([&] { return ball->RemainingTransfixCount(); }), 2);
    battle.Do([&] { ball->DecTransfixCounter(); });
    EXPECT_TRUE(ball->IsForceTransfix()) << "one pierce left";
    EXPECT_EQ(battle.Do([&] { return ball->RemainingTransfixCount(); }), 1);
}

TEST_F(BallHits, TheDamagePushesTheWayTheBallFliesAndCountsForTheBulletGauge) {
    BallBaseController* ball = Fly(Ovani::ObjectIDs::Ball_Normal);
    ASSERT_NE(ball, nullptr);
    battle.Do([&] { ball->attackPower = 1000; });
    PlaceEnemy(battle, {0, 0, 2});
    PassesZ(battle, ball, 3.0f, 20);
    ASSERT_EQ(damages->seen.size(), 1u);
    const EnemyDamageParameter& d = damages->seen[0];
    EXPECT_GT(speedAtHit.z, 0.0f);
    EXPECT_EQ(d.AddForce, Ovani::HalfVector3(speedAtHit));
    EXPECT_TRUE(d.IsAddBulletCount);
    EXPECT_GE(d.Damage, 1000);
    EXPECT_LE(d.Damage, 1049);
}

TEST_F(BallHits, BuffsRaiseTheAttackAndPierceUntilTheyLapse) {
    const auto grant = [&](BallBaseController* ball, int32_t skill, float rate, bool transfix, float seconds) {
        auto p = std::make_shared<BallBuffParameter>();
        p->AddBuffType({BallBuffType::AttackPower, 0, 0, rate, false});
        if (transfix) p->AddBuffType({BallBuffType::Transfix, 0, 0, 0.0f, false});
        p->StartTimer(seconds);
        battle.Do([&] { ball->AddBallBuff(static_cast<Ovani::PlayerSkillID>(skill), p); });
    };
    BallBaseController* ball = Fly(Ovani::ObjectIDs::Ball_Normal);
    ASSERT_NE(ball, nullptr);
    battle.Do([&] { ball->attackPower = 1000; });
    grant(ball, 11, 0.2f, true, 5.0f);
    grant(ball, 12, 0.3f, false, 0.0f);
    EXPECT_EQ(ball->TotalAttackPower(), 1500);
    EXPECT_TRUE(ball->IsForceTransfix());
    PlaceEnemy(battle, {0, 0, 2});
    EXPECT_TRUE(PassesZ(battle, ball, 3.0f, 20)) << "the buff's piercing";
    ASSERT_EQ(damages->seen.size(), 1u);
    EXPECT_GE(damages->seen[0].Damage, 1500);
    EXPECT_LE(damages->seen[0].Damage, 1573);

    // The timed buff lapses with the ball's life drain, not while it stands still.
    battle.Do([&] {
        battle.balls->addForce = Vector3();
        ball->Wait();
        ball->speed = Vector3();
        ball->transform()->set_position({0, 0, -2});
    });
    battle.Do([&] { battle.director->set_isPlay(false); });
    battle.Frames(160);
    EXPECT_TRUE(ball->IsForceTransfix()) << "out of play the buff's time stands still";
    battle.Do([&] { battle.director->set_isPlay(true); });
    battle.Frames(160);
    EXPECT_FALSE(ball->IsForceTransfix());
    EXPECT_EQ(ball->TotalAttackPower(), 1300);

    // A ball from the pool starts without buffs.
    Clear();
    BallBaseController* again = Fly(Ovani::ObjectIDs::Ball_Normal);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ballBuffLists.Count(), 0u);
}

}  // namespace
}  // namespace battle_test
