// The ferris wheel, the separate family and the item holder on a loaded battle, each created
// through the object registry under its own id: the wheel's seats and its death with its last
// rider, its resume (the rider list rebuilt from the restored gondolas, a riderless record), the
// barrier's rules, the holder's choice of item, its held item's suspend record and a held item
// whose body came back as another holder's; the wheel's record read and written by python3's
// json; the spike wall's hit, and the wall's and an item's room events as python3's msgpack
// writes them.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/EventTap.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyFerrisWheel.h"
#include "battle/enemy/kinds/EnemyFieldGimmicks.h"
#include "battle/enemy/kinds/EnemyItemHolderController.h"
#include "battle/enemy/kinds/EnemySeparate.h"
#include "battle/enemy/kinds/EnemySeparateShield.h"
#include "battle/field/ObjectManager.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/events/EventRecords.h"
#include "serialization/ExternalTool.h"
#include "serialization/PythonMsgpack.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleWorld;
using Engine::Vector3;
using Ovani::ObjectID;
using Ovani::ObjectState;
using namespace Ovani::Battle;

// The wheel family's master rows: 103001 a wheel turning every 2 s, 103002 a bumpo, 103011 the
// wheel's three seats.
constexpr uint32_t kWheelParameter = 103001, kRiderParameter = 103002, kSeatsSkill = 103011;

class WheelKinds : public testing::Test {
protected:
    BattleWorld battle;

    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        battle.Do([&] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/served"); });
    }

    // An item holder (kind 133) of master row `parameter`, appearing in front of the players,
    // and the item it has taken up.
    void HolderWithItem(uint32_t parameter, EnemyItemHolderController*& holder, ItemStandIn*& item) {
        holder = battle.Do([&]() -> EnemyItemHolderController* {
            battle.registry->Entry(ObjectID(133), Ovani::ObjectTypeID::Enemy, {0, 0, 5}, {0, 180, 0}, 0, std::nullopt);
            auto* e = dynamic_cast<EnemyItemHolderController*>(battle.standIns->enemies->objects().back().get());
            e->enemyParameterTableID = parameter;
            e->InitParameter();
            e->SetUp(100, Ovani::AttributeID::Red, 0, 0, {});
            e->Appear();
            return e;
        });
        ASSERT_NE(holder, nullptr);
        ASSERT_TRUE(Until([&] { return holder->itemObject != nullptr; }, 20));
        item = dynamic_cast<ItemStandIn*>(holder->itemObject.get());
        ASSERT_NE(item, nullptr);
    }

    // An enemy of that kind in formation group `group`, with life `life`, appearing (its master
    // parameter row first when one is given, and the wheel's seats skill for a wheel).
    template <class Kind>
    Kind* Make(int32_t group, int32_t life = 300, uint32_t parameter = 0, const Vector3& at = {0, 0, 5}, int32_t id = 0) {
        return battle.Do([&]() -> Kind* {
            int32_t kind = id;
            if constexpr (requires { Kind::kObjectId; }) {
                if (kind == 0) kind = Kind::kObjectId;
            }
            battle.registry->Entry(ObjectID(kind), Ovani::ObjectTypeID::Enemy, at, {0, 180, 0}, 0, std::nullopt);
            const auto& list = battle.standIns->enemies->objects();
            auto* e = list.empty() ? nullptr : dynamic_cast<Kind*>(list.back().get());
            if (!e) return nullptr;
            if (parameter != 0) {
                e->enemyParameterTableID = parameter;
                e->InitParameter();
            }
            if constexpr (std::is_same_v<Kind, EnemyFerrisWheelController>) {
                Ovani::Table::EnemyActiveAttackInfo seats;
                seats.EnemySkillTableID = kSeatsSkill;
                Ovani::Battle::CopySlotList(e->activeAttackInfos, std::vector<Ovani::Table::EnemyActiveAttackInfo>{seats});
            }
            e->SetUp(life, Ovani::AttributeID::Red, group, 0, {});
            e->Appear();
            return e;
        });
    }
    // A bumpo of that group.
    EnemyBaseController* Rider(int32_t group) { return Make<EnemyBaseController>(group, 300, kRiderParameter, {0, 0, 5}, 101); }

    bool Until(const std::function<bool()>& done, int most = 300) {
        for (int i = 0; i < most && !done(); ++i) battle.Frames(1);
        return done();
    }
    void Kill(EnemyBaseController* e) {
        battle.Do([&] { e->Damage(e->life, Vector3(), true, true); });
    }
    static EnemyBaseController* SeatOf(const EnemyFerrisWheelController* w, size_t seat) {
        return w->ferrisWheelAnimation->foundationList[seat].foundaitonOnEnemy.get();
    }
};

// ----- the ferris wheel

TEST_F(WheelKinds, ARiderlessWheelDiesAtItsFirstWait) {
    auto* wheel = Make<EnemyFerrisWheelController>(0, 100, kWheelParameter);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->enemyRideLimit, 3);
    EXPECT_FALSE(wheel->isHit);
    EXPECT_TRUE(Until([&] { return wheel->IsDown(); }));
    EXPECT_TRUE(wheel->IsLifeZero());
}

TEST_F(WheelKinds, ThreeSeatsTakeTheNextGroupsAndTheWheelDiesWithItsLastRider) {
    auto* wheel = Make<EnemyFerrisWheelController>(0, 100, kWheelParameter);
    ASSERT_NE(wheel, nullptr);
    // Its own group rides too; the fourth group is beyond the seats' reach, and a fifth rider
    // finds no seat.
    std::vector<EnemyBaseController*> riders{Rider(0), Rider(1), Rider(3)};
    EnemyBaseController* beyond = Rider(4);
    EXPECT_EQ(wheel->enemyCount, 3);
    ASSERT_EQ(wheel->rideOnEnemyList.size(), 3u);
    for (size_t i = 0; i < riders.size(); ++i) EXPECT_EQ(SeatOf(wheel, i), riders[i]) << i;
    EXPECT_EQ(wheel->ferrisWheelAnimation->rotateNext, 120.0f);
    battle.Frames(2);
    // Each rider stands at its gondola bone, less the offset; the gondolas of no seat are hidden.
    for (size_t i = 0; i < 3; ++i) {
        const Foundation& f = wheel->ferrisWheelAnimation->foundationList[i];
        EXPECT_LT((riders[i]->position() - (f.foundationBorn->transform()->position() - Vector3(0, 0, 1))).magnitude(), 1e-4f);
        EXPECT_TRUE(f.meshRenderer->enabled());
    }
    EXPECT_FALSE(wheel->ferrisWheelAnimation->foundationList[3].meshRenderer->enabled());
    // The riders go round on the floor: the turning bone's Z is the field's up.
    EXPECT_NEAR(riders[1]->position().y, riders[0]->position().y, 1e-4f);
    EXPECT_FALSE(beyond->IsDown());
    for (EnemyBaseController* r : riders) {
        ASSERT_TRUE(Until([&] { return wheel->IsState(ObjectState::Wait); }));
        EXPECT_FALSE(wheel->IsDown());
        Kill(r);
    }
    EXPECT_TRUE(Until([&] { return wheel->IsDown(); }));
    for (EnemyBaseController* r : riders) EXPECT_TRUE(r->IsLifeZero());
}

// A rider killed and given back to its pool, whose body the next enemy made takes out again in a
// group of no seat: its gondola is free, the newcomer is neither carried nor kept alive as a rider,
// and the wheel's death with its last rider leaves it standing.
TEST_F(WheelKinds, ARiderWhoseBodyCameBackAsAnotherEnemyLeavesItsSeatEmpty) {
    auto* wheel = Make<EnemyFerrisWheelController>(0, 100, kWheelParameter);
    ASSERT_NE(wheel, nullptr);
    std::vector<EnemyBaseController*> riders{Rider(0), Rider(1), Rider(3)};
    ASSERT_EQ(SeatOf(wheel, 0), riders[0]);
    battle.Frames(2);
    Kill(riders[0]);
    battle.Do([&] { battle.registry->DestroySub(riders[0]->guid()); });
    EnemyBaseController* newcomer = Make<EnemyBaseController>(7, 300, kRiderParameter, {4, 0, 9}, 101);
    ASSERT_EQ(newcomer, riders[0]) << "the creation takes the body just given back";
    EXPECT_EQ(SeatOf(wheel, 0), nullptr);
    battle.Frames(2);
    EXPECT_FALSE(newcomer->carriedTo.has_value());
    for (size_t i = 1; i < riders.size(); ++i) {
        ASSERT_TRUE(Until([&] { return wheel->IsState(ObjectState::Wait); }));
        Kill(riders[i]);
    }
    EXPECT_TRUE(Until([&] { return wheel->IsDown(); }));
    EXPECT_FALSE(newcomer->IsLifeZero());
    EXPECT_FALSE(newcomer->IsDown());
}

// A rider its formation takes off the field leaves its gondola: it waits at its appear place,
// which the barriers show from the moment it starts to leave, while the gondola swings on without
// it. Brought back, it takes its own gondola again and no other, the free seat staying free.
TEST_F(WheelKinds, ARiderTakenOffTheFieldWaitsAtItsAppearPlaceAndComesBackToItsOwnGondola) {
    auto* wheel = Make<EnemyFerrisWheelController>(0, 100, kWheelParameter);
    ASSERT_NE(wheel, nullptr);
    EnemyBaseController* first = Rider(1);
    EnemyBaseController* second = Rider(2);
    ASSERT_EQ(wheel->enemyCount, 2);
    battle.Frames(2);
    const Vector3 seat = battle.Do([&] { return wheel->ferrisWheelAnimation->RiderPosition(wheel->ferrisWheelAnimation->foundationList[0]); });
    ASSERT_GT((first->appearPosition - seat).magnitude(), 0.5f);
    battle.Do([&] { first->Disappear(false); });
    battle.Frames(1);
    EXPECT_EQ(battle.Do([&] { return first->BarrierPosition(); }), first->appearPosition);
    ASSERT_TRUE(Until([&] { return first->IsDisAppeared(); }, 30));
    battle.Frames(10);
    EXPECT_EQ(first->position(), first->appearPosition);
    EXPECT_EQ(battle.Do([&] { return first->BarrierPosition(); }), first->appearPosition);
    battle.Do([&] {
        first->ClearEnemyFlags(Ovani::Battle::EnemyFlags::DisAppeared);
        first->Appear();
    });
    battle.Frames(2);
    EXPECT_EQ(wheel->enemyCount, 2);
    EXPECT_EQ(SeatOf(wheel, 0), first);
    EXPECT_EQ(SeatOf(wheel, 1), second);
    EXPECT_EQ(SeatOf(wheel, 2), nullptr);
    EXPECT_LT((first->position() - seat).magnitude(), 1e-4f);
    EXPECT_FALSE(first->carriedTo.has_value());
}

// A rider leans with its gondola's swing about its own x and y, which the lean keeps while only it
// turns the rider. A rotation written by anything else (an animation, a reset) is read back by the
// next lean, which then keeps that one.
TEST_F(WheelKinds, ARidersLeanTakesUpARotationWrittenByAnother) {
    auto* wheel = Make<EnemyFerrisWheelController>(0, 100, kWheelParameter);
    ASSERT_NE(wheel, nullptr);
    EnemyBaseController* rider = Rider(0);
    ASSERT_EQ(SeatOf(wheel, 0), rider);
    const auto angles = [&] { return battle.Do([&] { return rider->transformCache()->eulerAngles(); }); };
    const auto xyNear = [](const Vector3& e, float x, float y) {
        return std::abs(e.x - x) < 1e-3f && std::abs(std::remainder(e.y - y, 360.0f)) < 1e-3f;
    };
    battle.ForcePlay();
    battle.Frames(40);
    const Vector3 before = angles();
    EXPECT_TRUE(xyNear(before, 0.0f, 180.0f)) << before.x << " " << before.y;
    EXPECT_NE(before.z, 0.0f) << "the rider does not swing";
    battle.Do([&] { rider->transformCache()->set_eulerAngles(Vector3(20.0f, 150.0f, 0.0f)); });
    std::vector<float> swings;
    for (int frame = 0; frame < 20; ++frame) {
        battle.Frames(1);
        const Vector3 now = angles();
        EXPECT_TRUE(xyNear(now, 20.0f, 150.0f)) << frame << ": " << now.x << " " << now.y;
        swings.push_back(now.z);
    }
    EXPECT_NE(swings.front(), swings.back()) << "the rider no longer swings";
}

// A rider that stands still in its gondola frame after frame is put back at its seat however it
// was moved meanwhile: by a write of its own position, or by its parent's turn, whose turn of the
// rider the next lean reads back and keeps.
TEST_F(WheelKinds, ARiderMovedBetweenFramesIsPutBackAtItsSeat) {
    auto* wheel = Make<EnemyFerrisWheelController>(0, 100, kWheelParameter);
    ASSERT_NE(wheel, nullptr);
    EnemyBaseController* rider = Rider(0);
    ASSERT_EQ(SeatOf(wheel, 0), rider);
    battle.ForcePlay();
    battle.Frames(40);
    const auto seat = [&] {
        return battle.Do([&] {
            const auto& a = *wheel->ferrisWheelAnimation;
            return a.RiderPosition(a.foundationList[0]);
        });
    };
    const auto at = [&] { return battle.Do([&] { return rider->transformCache()->position(); }); };
    const auto near = [](const Vector3& a, const Vector3& b) { return (a - b).magnitude() < 1e-4f; };
    EXPECT_TRUE(near(at(), seat()));
    battle.Do([&] { rider->transformCache()->set_position(Vector3(9.0f, 0.0f, 9.0f)); });
    battle.Frames(1);
    EXPECT_TRUE(near(at(), seat())) << "a position written by another stays";
    Engine::Transform* parent = battle.Do([&] { return rider->transformCache()->parent(); });
    ASSERT_NE(parent, nullptr);
    const Engine::Quaternion parentWas = battle.Do([&] { return parent->localRotation(); });
    battle.Do([&] { parent->set_localRotation(Engine::Quaternion::Euler(0.0f, 30.0f, 0.0f) * parentWas); });
    battle.Frames(1);
    EXPECT_TRUE(near(at(), seat())) << "the parent's turn carries the rider off its seat";
    for (int frame = 0; frame < 3; ++frame) {
        const Vector3 e = battle.Do([&] { return rider->transformCache()->eulerAngles(); });
        EXPECT_LT(std::abs(std::remainder(e.y - 210.0f, 360.0f)), 1e-3f) << frame << ": " << e.y;
        battle.Frames(1);
        EXPECT_TRUE(near(at(), seat())) << frame;
    }
    battle.Do([&] { parent->set_localRotation(parentWas); });
}

// Alone, the player holds every turn: the interval's turn comes after Param1 (2 s) of waiting, as
// the wheel's own step. Steps reaching the wheel, as the room delivers them: another step is
// refused; a turn reaching it mid-turn is owed and taken at its next wait step, up to one per
// gondola; a dead wheel takes none.
TEST_F(WheelKinds, TheIntervalsTurnIsTheWheelsStepAndAStepMidTurnIsTakenNext) {
    auto* wheel = Make<EnemyFerrisWheelController>(0, 100, kWheelParameter);
    ASSERT_NE(wheel, nullptr);
    std::vector<EnemyBaseController*> riders{Rider(1), Rider(2), Rider(3)};
    ASSERT_TRUE(Until([&] { return wheel->IsState(ObjectState::Wait); }));
    // The interval (2 s) runs in frames of ball play only, so that the turn reaches the others
    // before that play's end does: between plays the wheel waits on.
    battle.Frames(90);
    EXPECT_TRUE(wheel->IsState(ObjectState::Wait));
    EXPECT_FALSE(wheel->rotationTimer->finished);
    battle.ForcePlay();
    battle.EnterBall({0, 0.5f, -6}, 0.0f, 60000, 0.0f);
    int waited = 0;
    for (; waited < 120 && !wheel->IsState(ObjectState::Event); ++waited) battle.Frames(1);
    ASSERT_TRUE(wheel->IsState(ObjectState::Event)) << "no turn in the play";
    EXPECT_NEAR(waited, 60, 3);
    EXPECT_EQ(wheel->ferrisWheelAnimation->CurrentIndex, 1);
    // The running turn is each client's own animation: the barrier digests show the wheel waiting
    // and each rider at the seat the turn leaves it on.
    EXPECT_EQ(wheel->BarrierState(), ObjectState::Wait);
    std::vector<Vector3> seats;
    for (EnemyBaseController* r : riders) seats.push_back(battle.Do([&] { return r->BarrierPosition(); }));
    ASSERT_TRUE(Until([&] { return wheel->IsState(ObjectState::Wait); }, 30));
    for (size_t k = 0; k < riders.size(); ++k) {
        const Vector3 at = battle.Do([&] { return riders[k]->position(); });
        EXPECT_NEAR(at.x, seats[k].x, 1e-3f) << k;
        EXPECT_NEAR(at.z, seats[k].z, 1e-3f) << k;
        EXPECT_NEAR(battle.Do([&] { return riders[k]->BarrierPosition(); }).z, at.z, 1e-6f) << k;
    }
    EXPECT_NE(seats[0].z, seats[1].z);
    // The next interval in play: 2 s from the end of the turn.
    waited = 0;
    for (; waited < 120 && !wheel->IsState(ObjectState::Event); ++waited) battle.Frames(1);
    EXPECT_NEAR(waited, 60, 2);
    EXPECT_EQ(wheel->ferrisWheelAnimation->CurrentIndex, 2);
    // A step reaching it mid-turn is owed, and taken at its next wait.
    constexpr int32_t kTurn = EnemyFerrisWheelController::kTurnStep;
    battle.Do([&] {
        EXPECT_FALSE(wheel->ApplyStep(2, Vector3()));
        EXPECT_TRUE(wheel->ApplyStep(kTurn, Vector3()));
    });
    EXPECT_EQ(wheel->pendingTurns, 1);
    ASSERT_TRUE(Until([&] { return wheel->pendingTurns == 0; }, 30));
    EXPECT_TRUE(wheel->IsState(ObjectState::Event));
    EXPECT_EQ(wheel->ferrisWheelAnimation->CurrentIndex, 0);
    battle.Do([&] {
        for (int32_t k = 0; k < EnemyFerrisWheelController::kFoundations; ++k) EXPECT_TRUE(wheel->ApplyStep(kTurn, Vector3())) << k;
        EXPECT_FALSE(wheel->ApplyStep(kTurn, Vector3()));
        wheel->pendingTurns = 0;
    });
    for (EnemyBaseController* r : riders) Kill(r);
    ASSERT_TRUE(Until([&] { return wheel->IsDown(); }));
    EXPECT_FALSE(battle.Do([&] { return wheel->ApplyStep(kTurn, Vector3()); }));
}

TEST_F(WheelKinds, FourSeatsAreOffsetByHalfAStepAndNoSeatsLayOutNothing) {
    auto* wheel = Make<EnemyFerrisWheelController>(0, 100, kWheelParameter);
    ASSERT_NE(wheel, nullptr);
    auto& a = *wheel->ferrisWheelAnimation;
    battle.Do([&] { a.SetIronBornCount(4); });
    EXPECT_FLOAT_EQ(a.rotateNext, 90.0f);
    EXPECT_NEAR(a.foundationList[0].rootBorn->transform()->localEulerAngles().z, 135.0f, 1e-3f);
    EXPECT_NEAR(a.foundationList[1].rootBorn->transform()->localEulerAngles().z, 45.0f, 1e-3f);
    battle.Do([&] { a.SetIronBornCount(0); });
    EXPECT_FLOAT_EQ(a.rotateNext, 0.0f);
    for (const Foundation& f : a.foundationList) EXPECT_FALSE(f.meshRenderer->enabled());
    EXPECT_FALSE(a.IsUpdateRotationTimer());
}

std::string Python(const std::string& line, const std::string& body) {
    OvaniTest::TempFile in;
    in.WriteText(line);
    return OvaniTest::RunPython("import json\nr = json.loads(open('" + in.path() + "').read())\n" + body);
}

// The mends of a resumed wheel, as one table: the record python wrote back (its own key order)
// seats the restored riders again; riders boarding later take the next free seats, and the
// wheel's death marks every one of them. A record of no riders lays out nothing and dies.
TEST_F(WheelKinds, AResumedWheelRebuildsItsRiderList) {
    auto* first = Make<EnemyFerrisWheelController>(0, 100, kWheelParameter);
    ASSERT_NE(first, nullptr);
    EnemyBaseController* r1 = Rider(1);
    EnemyBaseController* r2 = Rider(2);
    battle.Frames(2);
    std::string line = battle.Do([&] {
        first->StackInterruptedData();
        return battle.registry->interruptedRecords().back().second;
    });
    EXPECT_EQ(Python(line, "print(r['objectID'], r['rideCount'], r['rotationIndex'], [(d['GroupIndex'], d['RootIndex']) for d in "
                           "r['rideOnDataList']][:3])\n"),
              "237 2 0 [(1, 0), (2, 0), (-1, -1)]\n");
    const std::string theirs = Python(line, "r = dict(reversed(list(r.items())))\nprint(json.dumps(r))\n");
    const std::string none = Python(line, "r['rideCount'] = 0\nr['rideOnDataList'] = []\nprint(json.dumps(r))\n");
    // The first wheel goes with the suspend; its riders are the resumed ones.
    battle.Do([&] {
        first->rideOnEnemyList.clear();
        for (Foundation& f : first->ferrisWheelAnimation->foundationList) f.foundaitonOnEnemy = nullptr;
    });
    ASSERT_TRUE(Until([&] { return first->IsDown(); }));

    struct Row {
        const char* what;
        const std::string& record;
        size_t seatedAfterResume;
    };
    for (const Row& row : {Row{"two riders", theirs, 2}, Row{"no riders", none, 0}}) {
        SCOPED_TRACE(row.what);
        auto* wheel = Make<EnemyFerrisWheelController>(0, 100, kWheelParameter, {3, 0, 5});
        ASSERT_NE(wheel, nullptr);
        battle.Do([&] {
            wheel->LoadInterruptedData(row.record);
            wheel->NotifyFinishedCreateObject();
        });
        EXPECT_FALSE(wheel->isProcessingLoadInterrupted);
        ASSERT_EQ(wheel->rideOnEnemyList.size(), row.seatedAfterResume);
        if (row.seatedAfterResume == 0) {
            EXPECT_FLOAT_EQ(wheel->ferrisWheelAnimation->rotateNext, 0.0f);
            EXPECT_TRUE(Until([&] { return wheel->IsDown(); }));
            continue;
        }
        EXPECT_EQ(SeatOf(wheel, 0), r1);
        EXPECT_EQ(SeatOf(wheel, 1), r2);
        EnemyBaseController* r3 = Rider(3);
        EXPECT_EQ(SeatOf(wheel, 2), r3);
        EXPECT_EQ(wheel->rideOnEnemyList.size(), 3u);
        for (EnemyBaseController* r : {r1, r2, r3}) Kill(r);
        EXPECT_TRUE(Until([&] { return wheel->IsDown(); }));
        for (EnemyBaseController* r : {r1, r2, r3}) EXPECT_TRUE(r->IsLifeZero());
    }
}

// ----- the separate family

TEST_F(WheelKinds, TheBarrierStandsWhileAnOptionLives) {
    auto* body = Make<EnemySeparateController>(0, 300);
    ASSERT_NE(body, nullptr);
    // No option on the field: the barrier stays down from the first appear-finish.
    battle.Do([&] { body->OnFinishAppear(); });
    EXPECT_FALSE(body->IsInvincible());
    EXPECT_EQ(body->barrierUps, 0);
    auto* o1 = Make<EnemySeparateOptionController>(1, 100);
    auto* o2 = Make<EnemySeparateOptionController>(2, 100);
    battle.Do([&] { body->OnFinishAppear(); });
    EXPECT_TRUE(body->IsInvincible());
    EXPECT_FALSE(body->normalCollider->enabled());
    EXPECT_TRUE(body->isImmuneTransfix);
    EXPECT_EQ(body->barrierUps, 1);
    // Checks without a change play nothing.
    battle.Do([&] {
        body->CheckInvincible();
        body->CheckInvincible();
    });
    EXPECT_EQ(body->barrierUps, 1);
    // An option at life 0 that has not left yet counts as dead when the other's change checks.
    battle.Do([&] {
        o1->life = 0;
        o2->life = 0;
        o2->Disappear(false);
    });
    battle.Frames(2);
    EXPECT_FALSE(body->IsInvincible());
    EXPECT_TRUE(body->normalCollider->enabled());
    EXPECT_EQ(body->barrierDowns, 1);
    EXPECT_EQ(body->shieldEffectController->state, ShieldState::End);
}

// A fallen option leaves the field on the turn player's word and waits off it; the wave's end
// then sends every enemy off through the room, and that second word takes it away for good (it
// used to be dropped as the first word again, so the wave result waited its 10 s for it).
TEST_F(WheelKinds, AnOptionGoneOnTheWordLeavesForGoodOnTheNextWord) {
    auto* option = Make<EnemySeparateOptionController>(1, 100);
    ASSERT_NE(option, nullptr);
    ASSERT_TRUE(Until([&] { return option->IsState(ObjectState::Wait); }, 120));
    Kill(option);
    ASSERT_TRUE(Until([&] { return option->IsState(ObjectState::Dead); }, 60));
    battle.Do([&] { option->DisappearAsTold(false); });
    ASSERT_TRUE(Until([&] { return option->IsEnemyFlags(EnemyFlags::DisAppeared); }, 120));
    const auto listed = [&] {
        return battle.Do([&] {
            for (const auto& o : battle.standIns->enemies->objects()) {
                if (o.get() == option) return true;
            }
            return false;
        });
    };
    ASSERT_TRUE(listed());
    battle.Do([&] { option->DisappearAsTold(true); });
    EXPECT_TRUE(Until([&] { return !listed(); }, 30));
}

TEST_F(WheelKinds, TwoHitsOnOneSegmentShakeItOnce) {
    auto* body = Make<EnemySeparateController>(0, 300);
    ASSERT_NE(body, nullptr);
    auto& shield = *body->shieldEffectController;
    ASSERT_EQ(shield.shieldPartsList.size(), 30u);
    const Vector3 at = shield.shieldPartsList[4]->sceneObject()->transform()->position();
    battle.Do([&] {
        shield.Hit(at);
        shield.Hit(at);
    });
    int shaking = 0, effects = 0;
    for (auto& p : shield.shieldPartsList) {
        shaking += p->isHit ? 1 : 0;
        effects += p->hitEffects;
    }
    EXPECT_EQ(shaking, 1);
    EXPECT_EQ(effects, 1);
    EXPECT_TRUE(shield.shieldPartsList[4]->isHit);
    battle.Frames(40);
    EXPECT_FALSE(shield.shieldPartsList[4]->isHit);
    EXPECT_NEAR(shield.shieldPartsList[4]->root->transform()->localPosition().y, shield.shieldPartsList[4]->offset, 1e-5f);
}

// ----- the item holder and the spike wall

TEST(ItemHolder, ItsParameterPicksTheItem) {
    struct Row {
        int32_t param1, draw;
        ObjectID before, held;
    };
    const ObjectID none = ObjectID::Invalid, bonus = ObjectID(68), soul = ObjectID(18);
    for (const Row& r : {Row{2000, 1, none, bonus}, Row{3000, 1, none, soul}, Row{1000, 2, none, none}, Row{4000, 2, none, none},
                         Row{0, 2, none, bonus}, Row{0, 3, none, soul}, Row{0, 1, none, none}, Row{-999, 3, none, soul},
                         Row{999, 2, none, bonus}, Row{1000, 2, soul, soul}}) {
        EXPECT_EQ(EnemyItemHolderController::ItemOf(r.param1, r.before, r.draw), r.held) << r.param1 << " draw " << r.draw;
    }
}

TEST(SpikeWall, TakesItsDamageAndAShareOfTheBallsLife) {
    EnemySpikeWallController wall;
    wall.damageRate = 0.1f;
    EXPECT_EQ(wall.DamageTo(3000), 400);
    wall.damageRate = 0.0f;
    EXPECT_EQ(wall.DamageTo(3000), 100);
}

// The wall's hit as a ball's contact runs it: the ball loses the wall's damage and its share of
// the ball's maximum life, and the room hears of the hit; a ball whose card carries the ability
// that breaks damage walls loses nothing, and the room hears of the hit with the resist flag.
TEST_F(WheelKinds, ASpikeWallHurtsABallUnlessItsCardBreaksDamageWallsAndTellsTheRoomEitherWay) {
    std::shared_ptr<battle_test::EventTap<Ovani::ObstacleTriggerParameter>> triggers;
    battle.Do([&] {
        triggers = battle_test::EventTap<Ovani::ObstacleTriggerParameter>::On(Ovani::AppNetworkEventCode::ObstacleTrigger);
    });
    auto* wall = Make<EnemySpikeWallController>(0);
    ASSERT_NE(wall, nullptr);
    wall->damageRate = 0.1f;
    struct Row {
        const char* what;
        std::vector<uint32_t> abilities;
        int32_t lost;
        bool resist;
    };
    const uint32_t breaks = EnemySpikeWallController::ShotBreakDamageWall;
    for (const Row& r : {Row{"a plain ball", {}, 400, false}, Row{"a ball of other abilities", {breaks - 1, breaks + 1}, 400, false},
                         Row{"a ball that breaks damage walls", {breaks + 1, breaks}, 0, true}}) {
        SCOPED_TRACE(r.what);
        Ovani::BallBaseController* ball = battle.EnterBall({0, 0, -3}, 0.0f, 3000, 0.0f, ObjectState::Wait);
        ASSERT_NE(ball, nullptr);
        ASSERT_EQ(ball->maxlife, 3000);
        triggers->seen.clear();
        const int32_t lost = battle.Do([&] {
            for (uint32_t a : r.abilities) ball->inGameAbilityEffectList.push_back({.effectType = a});
            const int32_t before = ball->life();
            wall->HitAffect(*ball);
            return before - ball->life();
        });
        EXPECT_EQ(lost, r.lost);
        ASSERT_EQ(triggers->seen.size(), 1u);
        const Ovani::ObstacleTriggerParameter& sent = triggers->seen[0];
        EXPECT_EQ(sent.ObstacleId, EnemySpikeWallController::kObstacleDamageWall);
        EXPECT_EQ(sent.IsResist, r.resist);
        EXPECT_EQ(sent.BallGuid, ball->guid());
        EXPECT_EQ(sent.ObstacleGuid, wall->guid());
        EXPECT_EQ(sent.TriggerType, -1);
        EXPECT_FALSE(sent.Param.has_value());
        battle.Do([&] { battle.balls->DestroyAll(); });
        battle.Frames(1);
    }
}

// What python writes reaches this client's handlers through the room's bytes. The wall's hit
// names no placement of this client's (the wall is an enemy): it plays the frame wall's hit sound
// and nothing else. An item's taking gives the held item to the ball it names, once.
TEST_F(WheelKinds, AWallsHitAndAnItemsTakingWrittenByPythonApply) {
    auto* wall = Make<EnemySpikeWallController>(0);
    ASSERT_NE(wall, nullptr);
    EnemyItemHolderController* holder = nullptr;
    ItemStandIn* item = nullptr;
    ASSERT_NO_FATAL_FAILURE(HolderWithItem(103010, holder, item));
    Ovani::BallBaseController* ball = battle.EnterBall({0, 0, -3}, 0.0f, 3000, 0.0f, ObjectState::Wait);
    ASSERT_NE(ball, nullptr);
    const std::string ballGuid = ball->guid().ToString();
    const auto bytes = OvaniTest::PythonEncode(
        "[({'BallGuid': '" + ballGuid + "', 'ObstacleGuid': '" + wall->guid().ToString() +
        "', 'ObstacleId': 7, 'Position': [0.0, 0.0, 5.0], 'IsResist': False, 'TriggerType': -1, 'Param': None}, True),"
        " ({'ItemGuid': '" + item->guid().ToString() + "', 'BallGuid': '" + ballGuid + "'}, True)]");
    ASSERT_EQ(bytes.size(), 2u);
    const auto run = [&](Ovani::AppNetworkEventCode code, const OvaniTest::Bytes& b) {
        auto& room = Ovani::AppNetworkManager::Current();
        room.EventExecutor().ExecuteBytes(code, b, room.selfPlayer().UserId);
    };
    const auto sound = battle.Do([&] { return BattleSoundRecorder::ProvideTo(battle.world()); });
    const int32_t lost = battle.Do([&] {
        const int32_t before = ball->life();
        run(Ovani::AppNetworkEventCode::ObstacleTrigger, bytes[0]);
        return before - ball->life();
    });
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(wall->life, 300);
    EXPECT_EQ(sound->With("SE("), std::vector<std::string>{"SE(60010)"});
    battle.Do([&] { run(Ovani::AppNetworkEventCode::ItemGet, bytes[1]); });
    ASSERT_EQ(item->takers.size(), 1u);
    EXPECT_EQ(item->takers[0], ball);
    EXPECT_FALSE(item->isHit);
    battle.Do([&] { run(Ovani::AppNetworkEventCode::ItemGet, bytes[1]); });
    EXPECT_EQ(item->takers.size(), 1u);
}

TEST_F(WheelKinds, AHeldItemHangsOnItsHolderAndWritesNoRecord) {
    EnemyItemHolderController* holder = nullptr;
    ItemStandIn* item = nullptr;
    ASSERT_NO_FATAL_FAILURE(HolderWithItem(103010, holder, item));
    EXPECT_EQ(item->objectID, ObjectID(68));
    EXPECT_EQ(item->heldBy, holder->guid());
    EXPECT_EQ(item->transformCache()->parent(), holder->holdPoint->transform());
    // Its record would set it down on the wave's first supply spot beside the one the resumed
    // holder asks for again: it writes none, and the holder asks again.
    const size_t before = battle.Do([&] { return battle.registry->interruptedRecords().size(); });
    battle.Do([&] { item->StackInterruptedData(); });
    EXPECT_EQ(battle.Do([&] { return battle.registry->interruptedRecords().size(); }), before);
    battle.Do([&] { holder->SetInterruptedData(); });
    EXPECT_EQ(holder->itemEntries, 2);
}

// The held item waits on its holder. Leaving with its formation, the holder takes it off the field
// (for every client, through the room's destroy); killed, it gives it, and the given item stays.
// Held, the item's barrier place is its holder's (it reports none of its own); given, it is no
// longer compared.
TEST_F(WheelKinds, AHolderLeavingTakesItsWaitingItemAwayAndOneKilledGivesIt) {
    for (const bool leaves : {true, false}) {
        SCOPED_TRACE(leaves ? "leaving" : "killed");
        EnemyItemHolderController* holder = nullptr;
        ItemStandIn* item = nullptr;
        ASSERT_NO_FATAL_FAILURE(HolderWithItem(103010, holder, item));
        EXPECT_TRUE(item->IsState(ObjectState::Wait));
        EXPECT_TRUE(item->IsComparedAtBarriers());
        EXPECT_EQ(battle.Do([&] { return item->BarrierPosition(); }), Vector3());
        const Engine::Guid guid = item->guid();
        const auto onField = [&] { return battle.Do([&] { return battle.registry->FindObject(guid) != nullptr; }); };
        if (leaves) {
            battle.Do([&] { holder->Disappear(false); });
        } else {
            Kill(holder);
        }
        battle.Frames(5);
        EXPECT_EQ(holder->itemObject, nullptr);
        EXPECT_EQ(onField(), !leaves);
        if (!leaves) {
            EXPECT_EQ(item->takers.size(), 1u);
            EXPECT_FALSE(item->IsComparedAtBarriers());
        }
    }
}

// A held item the room's destroy takes off the field (a tutorial's clearing does) comes back as
// the next holder's item. The first holder's death gives nothing of it and its leaving takes none
// of it away: the second holder's item hangs on where it is, untaken.
TEST_F(WheelKinds, AHeldItemWhoseBodyCameBackAsAnotherHoldersItemStaysWithIt) {
    for (const bool leaves : {true, false}) {
        SCOPED_TRACE(leaves ? "leaving" : "killed");
        EnemyItemHolderController* first = nullptr;
        ItemStandIn* item = nullptr;
        ASSERT_NO_FATAL_FAILURE(HolderWithItem(103010, first, item));
        battle.Do([&] { battle.registry->DestroySub(item->guid()); });
        EnemyItemHolderController* second = nullptr;
        ItemStandIn* secondsItem = nullptr;
        ASSERT_NO_FATAL_FAILURE(HolderWithItem(103010, second, secondsItem));
        ASSERT_EQ(secondsItem, item) << "the creation takes the body just given back";
        ASSERT_TRUE(Until([&] { return secondsItem->IsState(ObjectState::Wait); }, 30));
        const Engine::Guid guid = secondsItem->guid();
        if (leaves) {
            battle.Do([&] { first->Disappear(false); });
        } else {
            Kill(first);
        }
        battle.Frames(5);
        EXPECT_NE(battle.Do([&] { return battle.registry->FindObject(guid); }), nullptr);
        EXPECT_TRUE(secondsItem->takers.empty());
        EXPECT_EQ(secondsItem->heldBy, second->guid());
        EXPECT_EQ(secondsItem->transformCache()->parent(), second->holdPoint->transform());
        EXPECT_EQ(second->itemObject.get(), secondsItem);
        EXPECT_EQ(first->itemObject.get(), nullptr);
    }
}

// A resumed holder takes the item its record keeps and draws nothing: a random holder's item was
// the turn player's draw, and a second draw on the resuming client could give another. Python
// reads the record's keys and writes them back in its own order; a record without them (an
// older file) draws anew, and one naming an item no holder holds leaves it empty.
TEST_F(WheelKinds, AResumedRandomHolderTakesTheItemItsRecordKeeps) {
    constexpr uint32_t kRandomHolder = 103012;
    // The first seed whose first draw of the holder's kind is `draw`.
    const auto seedFor = [](int32_t draw) {
        for (int seed = 0;; ++seed) {
            Engine::Random r(seed);
            if (r.Range(1, 4) == draw) return seed;
        }
    };
    struct Row {
        const char* what;
        int32_t drawn, drawnAfterResume;
        std::string edit;  // python, on the record `r`
        ObjectID resumedWith;
        bool draws;
    };
    const ObjectID bonus = ObjectID(68), soul = ObjectID(18), none = ObjectID::Invalid;
    for (const Row& row : {Row{"a bonus, then a soul's draw", 2, 3, "", bonus, false},
                           Row{"a soul, then a bonus's draw", 3, 2, "", soul, false},
                           Row{"an older record", 2, 3, "del r['holdItemObjectID']\ndel r['holdItem']\n", soul, true},
                           Row{"an item no holder holds", 2, 3, "r['holdItemObjectID'] = 5\n", none, false}}) {
        SCOPED_TRACE(row.what);
        battle.Do([&] { Engine::LocalRandom::Current().InitState(seedFor(row.drawn)); });
        EnemyItemHolderController* holder = nullptr;
        ItemStandIn* item = nullptr;
        ASSERT_NO_FATAL_FAILURE(HolderWithItem(kRandomHolder, holder, item));
        const ObjectID held = row.drawn == 2 ? bonus : soul;
        ASSERT_EQ(item->objectID, held);
        const std::string line = battle.Do([&] {
            holder->StackInterruptedData();
            return battle.registry->interruptedRecords().back().second;
        });
        if (row.edit.empty()) {
            EXPECT_EQ(Python(line, "print(r['objectID'], r['holdItemObjectID'], r['holdItem'])\n"),
                      fmt::format("133 {} {}\n", static_cast<int32_t>(held), row.drawn));
        }
        const std::string theirs = Python(line, row.edit + "print(json.dumps(dict(reversed(list(r.items())))))\n");
        battle.Do([&] { Engine::LocalRandom::Current().InitState(seedFor(row.drawnAfterResume)); });
        const Engine::Random::State before = battle.Do([] { return Engine::LocalRandom::Current().state(); });
        auto* resumed = battle.Do([&]() -> EnemyItemHolderController* {
            battle.registry->Entry(ObjectID(133), Ovani::ObjectTypeID::Enemy, {2, 0, 5}, {0, 180, 0}, 0, std::nullopt);
            auto* e = dynamic_cast<EnemyItemHolderController*>(battle.standIns->enemies->objects().back().get());
            e->enemyParameterTableID = kRandomHolder;
            e->InitParameter();
            e->LoadInterruptedData(theirs);
            return e;
        });
        ASSERT_NE(resumed, nullptr);
        EXPECT_EQ(resumed->holdItemObjectID, row.resumedWith);
        EXPECT_EQ(battle.Do([] { return Engine::LocalRandom::Current().state(); }) == before, !row.draws);
        if (row.resumedWith == none) {
            battle.Frames(10);
            EXPECT_EQ(resumed->itemObject, nullptr);
            EXPECT_EQ(resumed->itemEntries, 0);
        } else {
            ASSERT_TRUE(Until([&] { return resumed->itemObject != nullptr; }, 20));
            EXPECT_EQ(resumed->itemObject->objectID, row.resumedWith);
            EXPECT_EQ(resumed->itemEntries, 1);
        }
        Kill(holder);
        Kill(resumed);
        battle.Frames(5);
    }
}

// A holder's union soul charges the union gauge once: taken at the holder's death it stays where
// it fell, and the ball passing it again (or the room repeating the taking) gives nothing more.
// Taken, it writes no record either: a resume has nothing of it to make again.
TEST_F(WheelKinds, AHoldersUnionSoulIsTakenOnceAndThenWritesNoRecord) {
    EnemyItemHolderController* holder = nullptr;
    ItemStandIn* item = nullptr;
    ASSERT_NO_FATAL_FAILURE(HolderWithItem(103005, holder, item));
    EXPECT_EQ(item->objectID, ObjectID(18));
    battle.Do([&] { battle.director->SetupUnionVorchParameter(0, 4); });
    battle.Do([&] { item->GetItem(nullptr); });
    EXPECT_EQ(battle.director->unionVorchParameter.ChargeNumber, 1);
    EXPECT_FALSE(item->isHit);
    battle.Do([&] { item->GetItem(nullptr); });
    EXPECT_EQ(battle.director->unionVorchParameter.ChargeNumber, 1);
    EXPECT_EQ(item->takers.size(), 1u);
    const size_t before = battle.Do([&] { return battle.registry->interruptedRecords().size(); });
    battle.Do([&] { item->StackInterruptedData(); });
    EXPECT_EQ(battle.Do([&] { return battle.registry->interruptedRecords().size(); }), before);
}

}  // namespace
