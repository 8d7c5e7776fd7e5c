// The barrier digest's rules on two client worlds of one room holding the same bumpo, raised by
// the turn player's creation event: a position is compared at the room's half precision, with
// the float noise around zero below half's normal range counting as zero while every real
// difference still parts the lines; an enemy still appearing on one world while it stands on
// the other is the same entry on both, while what its creation set (its life) still counts; and
// one walking its list of move steps, set off later on one world than on the other, is compared
// where it appeared, as waiting, on both, its life still counting.
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleRoom.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/BattleDigest.h"
#include "battle/flow/GameManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/tables/WaveTables.h"

namespace {

using battle_test::BattleSetup;
using Ovani::Battle::EnemyBaseController;

struct DigestRulesRoom {
    battle_test::HarnessBattles w;

    // One bumpo on both worlds, in play; it appears on `a` at once and on `b` when `AppearOnB` says.
    bool Start() {
        if (!w.Start()) return false;
        w.LoadMasterAndDeck(1000);
        w.a->Do([&] { w.a->registry->Entry(Ovani::ObjectID(101), Ovani::ObjectTypeID::Enemy, {1, 0, 4}, {0, 180, 0}, 0, std::nullopt); });
        w.room.Frames(5);
        for (BattleSetup* s : {w.a.get(), w.b.get()}) {
            if (Ovani::Battle::EnemyManager::Of(s->world())->Lists().size() != 1) return false;
            s->ForcePlay();
            s->Do([&] { Enemy(*s).SetUp(5000, Ovani::AttributeID::Red, 0, 0, {}); });
        }
        return true;
    }
    EnemyBaseController& Enemy(BattleSetup& s) { return *Ovani::Battle::EnemyManager::Of(s.world())->Lists().front(); }
    void Appear(BattleSetup& s) {
        s.Do([&] { Enemy(s).Appear(); });
    }
    // The field objects of the world's digest (the director's part holds the special gauge, which
    // fills on each world's own clock while the test keeps the play going).
    std::string Field(BattleSetup& s) {
        const std::string line = s.Do([&] { return Ovani::Battle::SharedBattleState("check", *s.director, s.registry); });
        return line.substr(line.find(" objects="));
    }
    // Started, and the bumpo appeared and waiting on both worlds.
    bool StandingOnBoth() {
        if (!Start()) return false;
        Appear(*w.a);
        Appear(*w.b);
        w.room.Frames(40);
        return Enemy(*w.a).IsState(Ovani::ObjectState::Wait) && Enemy(*w.b).IsState(Ovani::ObjectState::Wait);
    }
    void PlaceBoth(const Engine::Vector3& onA, const Engine::Vector3& onB) {
        w.a->Do([&] { Enemy(*w.a).sceneObject()->transform()->set_position(onA); });
        w.b->Do([&] { Enemy(*w.b).sceneObject()->transform()->set_position(onB); });
    }
};

TEST(BattleDigestRules, PositionsCompareAtHalfPrecisionWithNoiseBelowItsNormalRangeAsZero) {
    DigestRulesRoom r;
    ASSERT_TRUE(r.StandingOnBoth());
    struct Case {
        float onA, onB;  // the bumpo's y on each world
        bool alike;
    };
    const Case cases[] = {
        {1.7881393e-07f, 1.1920929e-07f, true},  // a rider's float noise, in half's subnormals
        {-0.0f, 0.0f, true},
        {-3.0e-05f, 2.0e-05f, true},
        {6.2e-05f, 0.0f, false},  // within half's normal range: a difference
        {0.001f, 0.002f, false},
        {1.0f, 1.0002f, true},  // within one half step of 1
        {1.0f, 1.001f, false},
        {-0.25f, 0.25f, false},
    };
    for (const Case& c : cases) {
        r.PlaceBoth({1.0f, c.onA, 4.0f}, {1.0f, c.onB, 4.0f});
        const std::string a = r.Field(*r.w.a), b = r.Field(*r.w.b);
        EXPECT_EQ(a == b, c.alike) << c.onA << " against " << c.onB << "\n  " << a << "\n  " << b;
    }
    // Noise around zero reads as a plain 0.
    r.PlaceBoth({1.0f, -1.0e-07f, 4.0f}, {1.0f, -1.0e-07f, 4.0f});
    EXPECT_NE(r.Field(*r.w.a).find("@1/0/4"), std::string::npos) << r.Field(*r.w.a);
}

TEST(BattleDigestRules, AnEnemyStillAppearingOnOneWorldIsComparedAsTheOneStandingOnTheOther) {
    DigestRulesRoom r;
    ASSERT_TRUE(r.Start());
    r.Appear(*r.w.a);
    r.w.room.Frames(40);
    // It stands on the turn player's world and has only begun to appear on the other.
    r.Appear(*r.w.b);
    r.w.room.Frames(1);
    ASSERT_TRUE(r.Enemy(*r.w.a).IsState(Ovani::ObjectState::Wait));
    ASSERT_TRUE(r.Enemy(*r.w.b).IsState(Ovani::ObjectState::Appear));
    const std::string a = r.Field(*r.w.a);
    EXPECT_NE(a.find(r.Enemy(*r.w.a).guid().ToString()), std::string::npos) << a;
    EXPECT_EQ(r.Field(*r.w.b), a);
    // What its creation set is still compared while it appears.
    r.w.b->Do([&] { r.Enemy(*r.w.b).life -= 1; });
    EXPECT_NE(r.Field(*r.w.b), a);
}

TEST(BattleDigestRules, ACharacterWalkingItsMoveStepsIsComparedWhereItAppeared) {
    DigestRulesRoom r;
    ASSERT_TRUE(r.StandingOnBoth());
    const std::string standing = r.Field(*r.w.a);
    Ovani::Table::MoveParam out;
    out.MoveTime = 2.0f;
    out.MoveSpaceTypeID = Ovani::ObjectMeveSpaceTypeID::World;
    out.Position = Engine::Vector3(3.0f, 0.0f, 4.0f);
    Ovani::Table::MoveParamItem walk;
    walk.IsLoop = false;
    walk.MoveParams = std::vector<Ovani::Table::MoveParam>{out};
    // Alice's sets off ten frames before Bob's.
    r.w.a->Do([&] { r.Enemy(*r.w.a).SetMoveParamItem(walk); });
    r.w.room.Frames(10);
    r.w.b->Do([&] { r.Enemy(*r.w.b).SetMoveParamItem(walk); });
    r.w.room.Frames(1);
    EXPECT_TRUE(r.Enemy(*r.w.a).IsState(Ovani::ObjectState::Move));
    for (int frame = 0; frame < 20; ++frame) {
        r.w.room.Frames(1);
        ASSERT_GT(r.Enemy(*r.w.a).position().x - r.Enemy(*r.w.b).position().x, 0.1f) << "Alice's is ahead";
        const std::string a = r.Field(*r.w.a);
        ASSERT_EQ(r.Field(*r.w.b), a) << frame;
        ASSERT_EQ(a, standing) << frame;
    }
    r.w.b->Do([&] { r.Enemy(*r.w.b).life -= 1; });
    EXPECT_NE(r.Field(*r.w.b), r.Field(*r.w.a));
}

}  // namespace

// Sent off the field with its life (as a candidate its group does not show), it leaves in a moment
// of each world's own clock and then waits at its appear place: sent off a few frames apart, it is
// the same entry on both worlds while one of them still shows it leaving.
TEST(BattleDigestRules, AnEnemyLeavingTheFieldWithItsLifeIsComparedWhereItWillWait) {
    DigestRulesRoom r;
    ASSERT_TRUE(r.StandingOnBoth());
    // Both stand off their appear place, as a formation's enemies stand after walking in.
    r.PlaceBoth({1, 0, 2}, {1, 0, 2});
    r.w.a->Do([&] { r.Enemy(*r.w.a).Disappear(false); });
    r.w.room.Frames(10);
    r.w.b->Do([&] { r.Enemy(*r.w.b).Disappear(false); });
    ASSERT_TRUE(r.Enemy(*r.w.a).IsEnemyFlags(Ovani::Battle::EnemyFlags::DisAppeared)) << "gone off the field on Alice's";
    ASSERT_TRUE(r.Enemy(*r.w.b).IsStillLeaving()) << "still leaving on Bob's";
    ASSERT_GT(Engine::Vector3::Distance(r.Enemy(*r.w.a).position(), r.Enemy(*r.w.b).position()), 1.0f);
    const std::string a = r.Field(*r.w.a);
    EXPECT_NE(a.find(r.Enemy(*r.w.a).guid().ToString()), std::string::npos) << a;
    EXPECT_EQ(r.Field(*r.w.b), a);
    // Its life still counts.
    r.w.b->Do([&] { r.Enemy(*r.w.b).life -= 1; });
    EXPECT_NE(r.Field(*r.w.b), a);
}
