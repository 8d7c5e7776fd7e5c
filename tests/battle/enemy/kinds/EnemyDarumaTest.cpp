// The daruma on a loaded battle: a head on three bodies, of which only the lowest takes hits;
// the column drops as bodies die and the head lands and is hittable once none is left; a restack
// adds bodies up to the number the stack was built with, or none and ends the skill at once.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "MakeEnemy.h"
#include "battle/BattleRoom.h"
#include "battle/enemy/kinds/EnemyDarumaController.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "engine/anim/SimpleAnimator.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleWorld;
using Ovani::ObjectState;
using Ovani::Battle::EnemyDarumaBodyController;
using Ovani::Battle::EnemyDarumaController;

class Daruma : public testing::Test {
protected:
    std::unique_ptr<BattleWorld> world;
    BattleWorld& B() { return *world; }
    int simpleAnimatorHash() const { return head->simpleAnimator()->AnimationNameHash(0); }
    EnemyDarumaController* head = nullptr;
    std::vector<EnemyDarumaBodyController*> bodies;  // top first

    // A head on `count` bodies; the stack was built for `stackSize`. The lowest body is of the
    // kind and row given, when given.
    void Build(int count, int stackSize, int32_t lowestKind = 0, uint32_t lowestParameter = 0) {
        world.reset();
        world = std::make_unique<BattleWorld>();
        head = nullptr;
        B().Start();
        B().Frames(3);
        B().Do([&] {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/served");
            head = Make<EnemyDarumaController>(32, 92001, static_cast<float>(count));
            for (int i = 0; i < count; ++i) {
                const bool given = lowestKind != 0 && i == count - 1;
                auto* body = Make<EnemyDarumaBodyController>(given ? lowestKind : i % 2 ? 34 : 33,
                                                             given ? lowestParameter : i % 2 ? 92003 : 92002, static_cast<float>(count - 1 - i));
                head->AddChild(body);
                bodies.push_back(body);
            }
            head->defaultChildObjectNum = stackSize;
            head->Appear();
        });
        B().Frames(40);
    }

    template <class T>
    T* Make(int32_t objectId, uint32_t parameter, float y) {
        return battle_test::MakeEnemy<T>(B(), objectId, parameter, {0, y, 6});
    }

    void Kill(EnemyDarumaBodyController* body) {
        B().Do([&] { body->Damage(body->life + 5000, {0, 0, 1}, true, true); });
    }
    std::vector<bool> Hittable() const {
        std::vector<bool> out{head->isHit};
        for (auto* b : head->Bodies()) out.push_back(b->isHit);
        return out;
    }
};

TEST_F(Daruma, OnlyTheLowestBodyIsHittableAndTheHeadLandsWhenNoneIsLeft) {
    Build(3, 3);
    EXPECT_EQ(head->childParamData.size(), 3u);
    EXPECT_EQ(Hittable(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(simpleAnimatorHash(), EnemyDarumaController::anim_wait);
    Kill(bodies[2]);
    B().Frames(30);
    EXPECT_EQ(head->Bodies().size(), 2u);
    // The column dropped one place and the next body down takes the hits.
    EXPECT_NEAR(head->position().y, 2.0f, 0.05f);
    EXPECT_EQ(Hittable(), (std::vector<bool>{false, false, true}));
    Kill(bodies[1]);
    B().Frames(30);
    Kill(bodies[0]);
    B().Frames(2);
    EXPECT_TRUE(head->Bodies().empty());
    for (int i = 0; i < 90 && head->position().y > 0.0f; ++i) B().Frames(1);
    EXPECT_FLOAT_EQ(head->position().y, 0.0f);
    EXPECT_TRUE(head->isHit);
    EXPECT_EQ(simpleAnimatorHash(), EnemyDarumaController::anim_wait_ground);
}

TEST_F(Daruma, ABodyTakesDamageWithoutADamageState) {
    Build(2, 2);
    B().Do([&] { bodies[1]->Damage(100, {0, 0, 1}, true, true); });
    EXPECT_LT(bodies[1]->life, bodies[1]->maxlife);
    EXPECT_FALSE(bodies[1]->IsState(ObjectState::Damage));
}

TEST_F(Daruma, ARestackAddsUpToTheStackSizeOrEndsTheSkillAtOnce) {
    struct Case {
        int killed, asked, added;
    };
    // A stack built with 4: with 2 left, 3 asked adds 2 (from the rows of the 3rd and 4th); with
    // 4 left it adds none.
    for (const Case c : {Case{2, 3, 2}, Case{0, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << c.killed << " killed, " << c.asked << " asked");
        bodies.clear();
        Build(4, 4);
        for (int k = 0; k < c.killed; ++k) {
            Kill(bodies[3 - k]);
            B().Frames(30);
        }
        const int alive = 4 - c.killed;
        ASSERT_EQ(head->Bodies().size(), static_cast<size_t>(alive));
        B().Do([&] {
            head->turnSkillMarks.Set(Ovani::Battle::TurnSkillMark::DarumaBodyRevive);
            head->SetReappear(c.asked);
        });
        if (c.added == 0) {
            EXPECT_FALSE(head->IsProcessingTurnSkill());
            EXPECT_FALSE(head->IsState(ObjectState::Reappear));
            continue;
        }
        EXPECT_EQ(head->reappearCount, c.added);
        EXPECT_EQ(head->reappearCompletedCount, alive + c.added);
        EXPECT_TRUE(head->IsState(ObjectState::Reappear));
        for (int i = 0; i < 120 && head->IsProcessingTurnSkill(); ++i) B().Frames(1);
        EXPECT_FALSE(head->IsProcessingTurnSkill());
        const auto now = head->Bodies();
        ASSERT_EQ(now.size(), static_cast<size_t>(alive + c.added));
        // The new bodies are made from the stack's own rows, in its order.
        EXPECT_EQ(now[2]->objectID, Ovani::ObjectID(33));
        EXPECT_EQ(now[3]->objectID, Ovani::ObjectID(34));
        // The head stands on the taller column again.
        EXPECT_NEAR(head->position().y, 4.0f, 0.1f);
    }
}

// A body given back to the pool before its death's flight took a step (in a room its destroy can
// arrive with its death) leaves nothing of that flight to the body made from it next: the new one
// stands where it is made, as on a client where the flight had landed first.
TEST_F(Daruma, ABodyMadeFromThePoolOfOneDestroyedInItsDeathFlightStandsWhereItIsMade) {
    Build(3, 3);
    EnemyDarumaBodyController* lowest = bodies[2];
    B().Do([&] {
        lowest->Damage(lowest->life + 5000, {0, 0, 1}, true, true);
        ASSERT_TRUE(lowest->IsState(ObjectState::Dead));
        B().registry->DestroySub(lowest->guid());
    });
    EnemyDarumaBodyController* again = nullptr;
    B().Do([&] { again = Make<EnemyDarumaBodyController>(33, 92002, 1.0f); });
    ASSERT_EQ(again, lowest) << "the pool did not hand the destroyed body out again";
    B().Frames(20);
    EXPECT_EQ(again->position(), Engine::Vector3(0, 1, 6));
    EXPECT_EQ(again->speed, Engine::Vector3());
    EXPECT_FALSE(again->isGravity);
}

// The boss stacks' body, made under its own object id, is a daruma body that dies without the
// death sound every other body plays; the stack drops over it as over any body.
TEST_F(Daruma, TheBossStacksBodyDiesSilentlyUnderItsOwnId) {
    struct Case {
        int32_t objectId;
        uint32_t parameter;
        int deathSounds;
    };
    for (const Case c : {Case{33, 92002, 1}, Case{35, 92004, 0}}) {
        SCOPED_TRACE(c.objectId);
        bodies.clear();
        Build(2, 2, c.objectId, c.parameter);
        const auto sounds = B().Do([&] { return Ovani::Battle::BattleSoundRecorder::ProvideTo(B().world()); });
        EnemyDarumaBodyController* lowest = bodies[1];
        // A small gauge's death has a sound (the gallery's bodies have the smallest, which has none).
        lowest->hpGaugeSize = Ovani::EnemyHpGaugeSize::S;
        EXPECT_EQ(dynamic_cast<Ovani::Battle::BossDarumaBodyController*>(lowest) != nullptr, c.objectId == 35);
        ASSERT_TRUE(lowest->isHit);
        Kill(lowest);
        B().Frames(30);
        // The small enemies' delete sound.
        EXPECT_EQ(sounds->Count("SE(50001)"), c.deathSounds);
        EXPECT_EQ(head->Bodies().size(), 1u);
        EXPECT_TRUE(bodies[0]->isHit);
    }
}

// A dead head starts to disappear once its dead time is over and leaves for good a second later,
// whatever else asks it to disappear meanwhile: the end of its vanish, which comes within that
// second, does not start the second again.
TEST_F(Daruma, ADeadHeadDisappearsAfterItsDeadTimeAndLeavesOneSecondLater) {
    Build(0, 0);
    ASSERT_TRUE(head->isHit);
    const auto listed = [&] {
        for (const auto& ref : B().registry->lists()) {
            if (ref.get() == head) return true;
        }
        return false;
    };
    B().Do([&] { head->Damage(head->life + 5000, {0, 0, 1}, true, true); });
    ASSERT_TRUE(head->IsState(ObjectState::Dead));
    const float deadTime = head->DeadTime;
    int dead = 0;
    while (dead < 60 && head->IsState(ObjectState::Dead)) {
        B().Frames(1);
        ++dead;
    }
    ASSERT_TRUE(head->IsState(ObjectState::DisAppear));
    // Frames of 1/30 s: the first whose end passes the dead time.
    EXPECT_LE(dead, static_cast<int>(std::ceil(deadTime * 30.0f)) + 1) << "dead time " << deadTime;
    int disappearing = 0;
    while (disappearing < 90 && listed()) {
        B().Frames(1);
        ++disappearing;
    }
    EXPECT_FALSE(listed());
    EXPECT_NEAR(disappearing, 30, 1);
}

}  // namespace

namespace {

using battle_test::HarnessBattles;

template <class T>
std::vector<T*> All(battle_test::BattleSetup& s) {
    std::vector<T*> out;
    for (const auto& ref : s.registry->lists()) {
        if (auto* e = dynamic_cast<T*>(ref.get())) out.push_back(e);
    }
    return out;
}

TEST(DarumaRoom, ARestackOnAClientWithoutTheTurnLiftsButMakesNoBody) {
    HarnessBattles room;
    ASSERT_TRUE(room.Start());
    for (auto* s : {room.a.get(), room.b.get()}) s->Do([] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/served"); });
    room.a->Do([&] {
        room.a->registry->Entry(Ovani::ObjectID(32), Ovani::ObjectTypeID::Enemy, {0, 2, 6}, {0, 180, 0}, 0, std::nullopt);
    });
    room.room.Frames(4);
    auto heads = All<EnemyDarumaController>(*room.a);
    ASSERT_EQ(heads.size(), 1u);
    room.a->Do([&] {
        const std::string param = R"({"EnemyParameterTableID":92002,"Level":1,"LevelAtk":1})";
        for (float y : {1.0f, 0.0f}) {
            room.a->registry->EntryChild(heads[0], Ovani::ObjectID(33), Ovani::ObjectTypeID::Enemy, {0, y, 6}, {0, 180, 0}, 0, param);
        }
    });
    room.room.Frames(4);
    auto* bobHead = All<EnemyDarumaController>(*room.b).front();
    ASSERT_EQ(bobHead->Bodies().size(), 2u);
    const auto before = room.b->registry->EntryCount(Ovani::ObjectTypeID::Enemy);
    room.b->Do([&] {
        bobHead->defaultChildObjectNum = 4;
        bobHead->reappearTime = 1.0f;
        bobHead->turnSkillMarks.Set(Ovani::Battle::TurnSkillMark::DarumaBodyRevive);
        bobHead->SetReappear(2);
    });
    EXPECT_TRUE(bobHead->IsState(ObjectState::Reappear));
    const float startY = bobHead->position().y;
    room.room.Frames(40);
    EXPECT_GT(bobHead->position().y, startY + 1.5f);
    EXPECT_EQ(room.b->registry->EntryCount(Ovani::ObjectTypeID::Enemy), before);
    EXPECT_EQ(bobHead->Bodies().size(), 2u);
    // Its turn skill waits for the bodies the turn player's client makes.
    EXPECT_TRUE(bobHead->IsProcessingTurnSkill());
}

}  // namespace
