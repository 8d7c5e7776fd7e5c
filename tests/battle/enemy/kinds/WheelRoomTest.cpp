// The ferris wheel in a room of two whose second client runs late, as on a loaded machine: it sits
// one frame in five out and the relay holds the turn player's events back, so each client counts
// the wheel's interval in frames of its own (and the turn player decides its turns while its ball
// is in play). The turn player's copy alone decides each interval's
// turn (1084, step 1): both clients take the same turns between the same deaths, with the same
// seat at the front, and their fields agree; steps from a member without the turn, of another
// step, for another kind or for a dead wheel are dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/LateClientRoom.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyFerrisWheel.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/BattleDigest.h"
#include "battle/flow/GameManager.h"
#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/events/EventRecords.h"
#include "serialization/MessagePackSerializer.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleSetup;
using Ovani::ObjectState;
using Ovani::Battle::EnemyBaseController;
using Wheel = Ovani::Battle::EnemyFerrisWheelController;

// The wheel family's master rows: 103001 a wheel turning every 2 s, 103002 a bumpo, 103011 the
// wheel's three seats.
constexpr uint32_t kRoomWheelParameter = 103001, kRoomRiderParameter = 103002, kRoomSeatsSkill = 103011;

class WheelRoom : public testing::Test {
protected:
    battle_test::BattleRoom room{2};
    // Per client: each turn as it began, "front seat after it:riders dead before it".
    std::vector<std::vector<std::string>> turns{2};
    std::vector<long long> ownFrames = {0, 0};

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(room.Start());
        for (size_t i = 0; i < 2; ++i) room.battle(i).Do([] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/served"); });
        // The turn player raises the wheel (group 0) and a bumpo in each of the next three groups.
        BattleSetup& a = room.battle(0);
        a.Do([&] {
            a.registry->Entry(Ovani::ObjectID(Wheel::kObjectId), Ovani::ObjectTypeID::Enemy, {0, 0, 5}, {0, 180, 0}, 0, std::nullopt);
            for (int g = 0; g < 3; ++g) a.registry->Entry(Ovani::ObjectID(101), Ovani::ObjectTypeID::Enemy, {0, 0, 5}, {0, 180, 0}, 0, std::nullopt);
        });
        room.Frames(5);
        for (size_t i = 0; i < 2; ++i) {
            BattleSetup& s = room.battle(i);
            const auto list = s.Do([&] { return Ovani::Battle::EnemyManager::Of(s.world())->Lists(); });
            ASSERT_EQ(list.size(), 4u) << "client " << i;
            s.Do([&] {
                // The wheel first (its seats), then its riders in group order.
                for (EnemyBaseController* e : list) {
                    if (auto* w = dynamic_cast<Wheel*>(e)) wheels_[i] = w;
                }
                ASSERT_NE(wheels_[i], nullptr);
                wheels_[i]->enemyParameterTableID = kRoomWheelParameter;
                wheels_[i]->InitParameter();
                Ovani::Table::EnemyActiveAttackInfo seats;
                seats.EnemySkillTableID = kRoomSeatsSkill;
                Ovani::Battle::CopySlotList(wheels_[i]->activeAttackInfos, std::vector<Ovani::Table::EnemyActiveAttackInfo>{seats});
                wheels_[i]->SetUp(100, Ovani::AttributeID::Red, 0, 0, {});
                wheels_[i]->Appear();
                int32_t group = 1;
                for (EnemyBaseController* e : list) {
                    if (e == wheels_[i]) continue;
                    e->enemyParameterTableID = kRoomRiderParameter;
                    e->InitParameter();
                    e->SetUp(300, Ovani::AttributeID::Red, group++, 0, {});
                    e->Appear();
                }
            });
            ASSERT_EQ(wheel(i).rideOnEnemyList.size(), 3u) << "client " << i;
            s.ForcePlay();
        }
        ASSERT_EQ(wheel(0).guid(), wheel(1).guid());
        // A live ball on the turn player's field, out of the riders' way: the wheel's turns are
        // decided in frames of ball play.
        Ovani::BallBaseController* ball = room.battle(0).EnterBall({0, 0.5f, -6}, 0.0f, 600000, 0.0f);
        ASSERT_NE(ball, nullptr);
        ballGuid_ = ball->guid().ToString();
        battle_test::LoadSecondClient(room);
    }

    // The wheel of client i (kept from its making: it stays this object after its death).
    Wheel& wheel(size_t i) { return *wheels_.at(i); }
    EnemyBaseController& seat(size_t i, int32_t s) {
        return *wheel(i).ferrisWheelAnimation->foundationList[static_cast<size_t>(s)].foundaitonOnEnemy;
    }
    int DeadRiders(size_t i) {
        int dead = 0;
        for (const auto& r : wheel(i).rideOnEnemyList) dead += r && r->life <= 0;
        return dead;
    }
    // The field objects of client i's barrier digest (the director's part holds the special
    // gauge, which fills on each client's own clock while this test keeps the play going).
    std::string Field(size_t i) {
        BattleSetup& s = room.battle(i);
        std::string line = s.Do([&] { return Ovani::Battle::SharedBattleState("check", *s.director, s.registry); });
        line = line.substr(line.find(" objects="));
        // The live ball is the turn player's alone (made here, not through the room).
        if (const size_t at = line.find(ballGuid_); at != std::string::npos) {
            const size_t end = line.find_first_of(", ", at);
            line.erase(at, end == std::string::npos ? std::string::npos : end - at + (line[end] == ',' ? 1 : 0));
        }
        return line;
    }

    // Client i's registry without the turn player's live ball.
    std::vector<std::string> Table(size_t i) {
        std::vector<std::string> out = battle_test::ObjectTable(room.battle(i));
        std::erase_if(out, [&](const std::string& e) { return e.starts_with(ballGuid_); });
        return out;
    }

    // The room's frames, noting each client's turns as its own frames see them begin.
    void Frames(int n) {
        std::vector<int64_t> seen = {-1, -1};
        for (int f = 0; f < n; ++f) {
            room.Frames(1);
            for (size_t i = 0; i < 2; ++i) {
                Engine::World& world = room.client(i).world;
                const int64_t now = world.Get<Engine::FrameClock>().frameCount();
                if (now == seen[i]) continue;  // sat the frame out
                seen[i] = now;
                ++ownFrames[i];
                Wheel& w = wheel(i);
                const bool turning = w.IsState(ObjectState::Event);
                if (turning && !wasTurning_[i]) turns[i].push_back(std::to_string(w.ferrisWheelAnimation->CurrentIndex) + ":" + std::to_string(DeadRiders(i)));
                wasTurning_[i] = turning;
            }
        }
    }
    // Until the turn player's copy has begun `count` turns, then halfway into its next interval.
    void ToMidInterval(size_t count) {
        for (int f = 0; f < 30 * 40 && turns[0].size() < count; ++f) Frames(1);
        ASSERT_GE(turns[0].size(), count);
        Frames(15 + 30);
        ASSERT_TRUE(wheel(0).IsState(ObjectState::Wait));
    }
    // The turn player's damage that kills the rider of seat `s`.
    void Kill(int32_t s) {
        BattleSetup& a = room.battle(0);
        a.Do([&] {
            EnemyBaseController& r = seat(0, s);
            Ovani::AppNetworkManager::Current().EnemyDamage(r, r.life, false, Engine::Vector3(), static_cast<int32_t>(Ovani::AttributeID::Red),
                                                           false, 0, true, true, std::nullopt);
        });
    }
    // A 1084 frame raised raw by client `from` (its own guard on sending skipped).
    void RawStep(size_t from, const Engine::Guid& guid, int32_t step) {
        Ovani::StageKindStepParameter p;
        p.Guid = guid;
        p.Step = step;
        auto bytes = Ovani::MessagePack::MessagePackSerializer::Serialize(p);
        room.client(from).Do([&] {
            room.client(from).room->GameEventBinaryInternal(static_cast<int>(Ovani::AppNetworkEventCode::StageKindStep), bytes,
                                                            Ovani::ChannelMessageReceiverGroup::OtherUsers);
        });
    }

private:
    std::string ballGuid_ = "-";
    std::vector<Wheel*> wheels_ = {nullptr, nullptr};
    std::vector<bool> wasTurning_ = {false, false};
};

TEST_F(WheelRoom, ALateClientTakesTheTurnPlayersTurnsBetweenTheSameDeaths) {
    // Two turns, then the rider two seats on from the front goes; two more turns between the
    // two left, then the front rider goes (a turn at once) and the last stands alone: no more.
    ASSERT_NO_FATAL_FAILURE(ToMidInterval(2));
    EXPECT_EQ(Field(1), Field(0));
    Kill((wheel(0).ferrisWheelAnimation->CurrentIndex + 2) % 3);
    ASSERT_NO_FATAL_FAILURE(ToMidInterval(4));
    EXPECT_EQ(Field(1), Field(0));
    Kill(wheel(0).ferrisWheelAnimation->CurrentIndex);
    Frames(30 * 6);
    EXPECT_EQ(turns[0].size(), 5u) << ::testing::PrintToString(turns[0]);
    EXPECT_EQ(turns[1], turns[0]);
    EXPECT_EQ(Field(1), Field(0));
    EXPECT_EQ(wheel(1).DigestState(), wheel(0).DigestState());
    // The load is real: the two counted different frames of the wheel's wait.
    EXPECT_NE(ownFrames[0], ownFrames[1]);
    // The last rider's death takes the wheel on both.
    Kill(wheel(0).ferrisWheelAnimation->CurrentIndex);
    Frames(30);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(wheel(i).IsLifeZero()) << "client " << i;
        // A turn still owed as it died is dropped: it holds no barrier after the ball.
        wheel(i).pendingTurns = 1;
        EXPECT_FALSE(wheel(i).IsStillReacting()) << "client " << i;
    }
    EXPECT_EQ(Table(1), Table(0));
}

// Hostile or broken steps: each is dropped with a line, and neither wheel turns for it.
TEST_F(WheelRoom, StepsOfNoTurnOrOfNoWheelAreDropped) {
    room.held = nullptr;
    // No interval runs out here: every turn would be one of the steps below.
    for (size_t i = 0; i < 2; ++i) room.battle(i).Do([&] { wheel(i).rotationTimer->Reset(1000.0f); });
    for (int f = 0; f < 120 && !(wheel(0).IsState(ObjectState::Wait) && wheel(1).IsState(ObjectState::Wait)); ++f) Frames(1);
    ASSERT_TRUE(wheel(0).IsState(ObjectState::Wait));
    struct Row {
        const char* what;
        size_t from;
        bool rider;
        int32_t step;
        const char* reason;
    };
    const Row rows[] = {
        {"from a member without the turn", 1, false, Wheel::kTurnStep, "does not hold the turn"},
        {"a step the wheel does not take", 0, false, 2, "does not take step 2"},
        {"a rider's guid", 0, true, Wheel::kTurnStep, "is not a stage kind"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Engine::LogCapture logs;
        const size_t turnsBefore = turns[0].size() + turns[1].size();
        RawStep(row.from, row.rider ? seat(0, 1).guid() : wheel(0).guid(), row.step);
        Frames(40);
        EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "StageKindStep dropped")) << row.reason;
        EXPECT_TRUE(logs.Contains(row.reason));
        EXPECT_EQ(turns[0].size() + turns[1].size(), turnsBefore);
    }
    // A dead wheel takes no turn: the step for it is dropped.
    const Engine::Guid gone = wheel(0).guid();
    for (int32_t s = 0; s < 3; ++s) Kill(s);
    Frames(40);
    ASSERT_TRUE(wheel(1).IsLifeZero());
    Engine::LogCapture logs;
    RawStep(0, gone, Wheel::kTurnStep);
    Frames(40);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "StageKindStep dropped"));
}

}  // namespace
