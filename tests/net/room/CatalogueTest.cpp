// The event catalogue in a room of two client worlds on the in-memory stand-in, and alone: every
// code's calls on the fakes, who runs it, the senders' guards and drawn seeds, and the handlers'
// branches that the table's one row per code does not reach.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <set>

#include "CatalogueHarness.h"
#include "engine/core/Debug.h"
#include "net/room/AppNetworkSend.h"

namespace {

using namespace OvaniTest;
using namespace OvaniTest::Catalogue;
using Ovani::AppNetworkEventCode;
using V3 = Engine::Vector3;

// Joins the recorded calls as "[a | b]", or "[]" for none, so a failed comparison prints the whole
// call list on one line.
std::string Lines(const std::vector<std::string>& calls) { return fmt::format("[{}]", fmt::join(calls, " | ")); }

TEST(Catalogue, TheTableCoversEveryCodeOnce) {
    std::set<int> codes;
    // insert() gives false in .second when the code is already in the set, so two rows with one
    // code fail here and the message names the second of them.
    for (const Row& row : Rows()) EXPECT_TRUE(codes.insert(static_cast<int>(row.code)).second) << row.name;
    EXPECT_EQ(codes.size(), 88u);
    // A std::set is ordered, so begin() and rbegin() are the smallest and largest codes. Adding or
    // removing an event means changing the size above, and these bounds too if it lies at an end.
    EXPECT_EQ(*codes.begin(), 2);
    EXPECT_EQ(*codes.rbegin(), 1085);
}

TEST(Catalogue, EveryCodeRunsItsCallsOnTheReceiverAndAllUsersRowsOnTheSenderToo) {
    CatalogueRoom room;
    ASSERT_TRUE(room.Start());
    Engine::LogCapture logs;
    // The rows share one room and its fakes, so whatever a row leaves behind is there for the
    // next. Only the log is cleared here; comparing whole call lists per row relies on Raise
    // leaving just that row's calls in them.
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        logs.Clear();
        room.Raise(row);
        const auto& sender = room.battle(0).log->calls;
        const auto& receiver = room.battle(1).log->calls;
        // This event's result is read from the receiving client's room and not from the battle's
        // call list: the state's name is the key, and the first entry under it is the sender, uA.
        // The continue also skips the log checks below.
        if (row.code == AppNetworkEventCode::StartWaitingState) {
            const auto& arrived = room.client(1).room->waitingStates();
            // ASSERT ends the test here, since at() on the next line throws for an absent key.
            ASSERT_TRUE(arrived.count("Ovani.GameStateID.Wait"));
            EXPECT_EQ(arrived.at("Ovani.GameStateID.Wait").front(), "uA");
            continue;
        }
        // The receiver is held against the table, and for an all-users row the sender is then held
        // against the receiver. That second comparison is exact text, so values the two clients
        // did not share would show up as a difference.
        EXPECT_TRUE(CallsMatch(row.calls, receiver)) << "receiver: " << Lines(receiver);
        if (row.receivers == To::All) {
            // The sender ran the same record through the same handler: drawn seeds included.
            EXPECT_EQ(sender, receiver) << "sender: " << Lines(sender);
        } else {
            // An event meant for the others must leave the sender's own fakes untouched.
            EXPECT_TRUE(sender.empty()) << "sender: " << Lines(sender);
        }
        // A null logFragment means that the row expects no particular log text.
        if (row.logFragment) {
            EXPECT_TRUE(logs.Contains(row.logFragment));
        }
        EXPECT_EQ(logs.Count(Engine::LogType::Error), 0u);
        // Handlers that give up on a record log a text with "dropped" in it, as "SealedSkillItem
        // dropped: ..." further down. Looking for the word at every log level catches a lookup
        // that failed without an error, even where the row's calls still match.
        for (const auto& e : logs.Entries()) EXPECT_EQ(e.message.find("dropped"), std::string::npos) << e.message;
    }
}

// With no second client there is no one to send to, so a raised event can reach the fakes only
// through the sender's own run. An all-users row must give its calls once and any other row none.
TEST(Catalogue, AloneAllUsersEventsRunOnceLocallyAndOtherUsersEventsNotAtAll) {
    Engine::World world;
    Engine::World::Scope scope(world);
    RoomFakes fakes;
    fakes.Install(world);
    BattleFakes battle;
    Field(battle);
    battle.Install(world);
    auto& room = Ovani::AppNetworkManager::Of(world);
    room.OnLoadingBegin();
    room.OnLoadingEnd();
    for (const Row& row : Rows()) {
        // The outcome of this event is not in the battle's call list, which is all that this loop
        // compares.
        if (row.code == AppNetworkEventCode::StartWaitingState) continue;
        SCOPED_TRACE(row.name);
        // One battle serves all the rows, so the calls of the row before must go first.
        battle.log->calls.clear();
        row.raise(room, battle);
        if (row.receivers == To::All) {
            EXPECT_TRUE(CallsMatch(row.calls, battle.log->calls)) << Lines(battle.log->calls);
        } else {
            EXPECT_TRUE(battle.log->calls.empty()) << Lines(battle.log->calls);
        }
    }
    // Locals are destroyed in reverse order, the fakes before the world. The manager is removed
    // from the world while the fakes it worked with still exist.
    world.Reset<Ovani::AppNetworkManager>();
}

TEST(Catalogue, GuardsRefuseWithTheirTextsAndTheEffectStillGoesOut) {
    CatalogueRoom room;
    ASSERT_TRUE(room.Start());
    Engine::LogCapture logs;
    auto& bob = room.client(1);
    // Client 1 is neither the host nor the player whose turn it is, so each of the three calls
    // meets its sender check. The texts say that only the turn's player should call WaveTime, only
    // the host ContinueYes, and one of the two CreateObject; the ContinueYes text is an error, the
    // others warnings.
    bob.Do([&] {
        bob.room->WaveTime(3);
        bob.room->ContinueYes();
        bob.room->CreateObject(kNew, 1, 2, V3(), V3(), std::nullopt);
    });
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "[WS] ターンアクティブなプレイヤーのみが\"WaveTime\"を呼び出すべきです"));
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "[WS] ホストプレイヤーのみが\"ContinueYes\"を呼び出すべきです"));
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning,
                              "[WS] ホストもしくはターンアクティブなプレイヤーのみが\"CreateObject\"を呼び出すべきかもしれません"));
    // The frames give a record time to travel. An empty list on both sides afterwards shows that
    // the three calls had no effect on either client's battle, not just that nothing had arrived
    // yet.
    room.harness.Frames(6);
    EXPECT_TRUE(room.battle(0).log->calls.empty()) << Lines(room.battle(0).log->calls);
    EXPECT_TRUE(room.battle(1).log->calls.empty()) << Lines(room.battle(1).log->calls);

    logs.Clear();
    // Unlike the calls above, EffectCreate only warns: the record is still sent, and client 0
    // creates effect 5 with the given scale of (1,1,1).
    bob.Do([&] { bob.room->EffectCreate(Object<FakeEnemy>(room.battle(1), kEnemy), 5, V3(), V3(), V3(1, 1, 1), false, false, {}, 0, 0); });
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "\"EffectCreate\"を呼び出すべきです"));
    room.harness.Frames(6);
    // ASSERT keeps the next line from indexing an empty list.
    ASSERT_EQ(room.battle(0).log->calls.size(), 1u);
    EXPECT_EQ(room.battle(0).log->calls[0], "EffectManager.CreateDelay(5,(0,0,0),(0,0,0),(1,1,1),0,false,0)");
}

TEST(Catalogue, DrawnSeedsAreEqualOnEveryClientAndNeverTheLargestInteger) {
    CatalogueRoom room;
    ASSERT_TRUE(room.Start());
    std::set<std::string> seeds;
    // The inputs are the same in each round, so only a newly drawn seed can make the recorded
    // calls differ between rounds.
    for (int i = 0; i < 20; ++i) {
        room.battle(0).log->calls.clear();
        room.battle(1).log->calls.clear();
        room.client(0).Do([&] {
            Ovani::ActuateSkillParam p;
            p.skillTableID = 5001;
            // The seed is written into the caller's parameter, which is why it can be read back
            // from p right after the call. It must lie in 0 to 2147483646, the largest int32 being
            // excluded.
            room.client(0).room->EnemyTurnAction(p);
            EXPECT_GE(p.randSeed, 0);
            EXPECT_LT(p.randSeed, 2147483647);
            Ovani::EnemyEliminationMultiParam m;
            m.targetGroupIndices = std::vector<int32_t>{0, 1};
            room.client(0).room->EliminationMultiEnemyGroup(m);
            EXPECT_LT(m.randSeed, 2147483647);
        });
        room.harness.Frames(6);
        // Both clients must have recorded the same calls in the same order, so a client that drew
        // its own seed would fail here.
        EXPECT_EQ(room.battle(0).log->calls, room.battle(1).log->calls);
        // The first recorded call stands for the round's seed. A round without calls adds nothing,
        // so if the calls stopped coming the count below would fail.
        if (!room.battle(1).log->calls.empty()) seeds.insert(room.battle(1).log->calls[0]);
    }
    EXPECT_GT(seeds.size(), 10u);  // drawn afresh each time
}

// A handler run directly on one world's fakes, as the sender's own run makes it.
class CatalogueHandlers : public ::testing::Test {
protected:
    // The scope is opened and the fakes are installed before the manager is fetched and taken
    // through loading, so the manager finds them in place when the tests raise events.
    void SetUp() override {
        scope_ = std::make_unique<Engine::World::Scope>(world);
        fakes.Install(world);
        Field(battle);
        battle.Install(world);
        room = &Ovani::AppNetworkManager::Of(world);
        room->OnLoadingBegin();
        room->OnLoadingEnd();
    }
    // Takes things down in the reverse order: the manager goes while the scope is open and the
    // fakes are alive. The room pointer must not be used after this.
    void TearDown() override {
        world.Reset<Ovani::AppNetworkManager>();
        scope_.reset();
    }
    std::vector<std::string>& calls() { return battle.log->calls; }
    // Raises one obstacle hit on the standard ball and leaves only that hit's calls in the list.
    // The hit point is fixed at (3,0,4), which is where the expected effect texts get it. AllUsers
    // makes the sender run the handler itself, so the calls are there on return.
    void Trigger(Ovani::ObstacleID id, bool resist, const Engine::Guid& obstacle, int triggerType = -1,
                 std::optional<std::string> param = std::nullopt) {
        calls().clear();
        auto& ball = Object<FakeBall>(battle, kBall);
        auto* o = battle.objects->Find(obstacle);
        room->ObstacleTrigger(ball, o, static_cast<int32_t>(id), resist, V3(3, 0, 4), triggerType, param,
                              Ovani::ChannelMessageReceiverGroup::AllUsers);
    }
    Engine::World world;
    RoomFakes fakes;
    BattleFakes battle;
    Ovani::AppNetworkManager* room = nullptr;
    std::unique_ptr<Engine::World::Scope> scope_;
};

TEST_F(CatalogueHandlers, ObstaclesActByKindAndResistance) {
    using O = Ovani::ObstacleID;
    // A resisted hit shows effect 54 at the hit point with no parent; an unresisted one shows
    // effect 53 attached to the ball at its origin. Either is then handed to the ball by the call
    // in keep.
    const std::string resist = "EffectManager.CreateWithParent(54,null,(3,0,4),(0,0,0),(0.4,0.4,0.4),TransparentFX)";
    const std::string hit = "EffectManager.CreateWithParent(53,Ball,(0,0,0),(0,0,0),(0.4,0.4,0.4),TransparentFX)";
    const std::string keep = "Ball.AddObstacleHitEffect(effect)";
    auto& wall = battle.Add<FakeDamageWall>("Wall", Id("a1000000-0000-4000-8000-000000000100"));
    auto& spike = battle.Add<FakeSpike>("Spike", Id("a2000000-0000-4000-8000-000000000101"));
    auto& magnet = battle.Add<FakeMagnetField>("Magnet", Id("a3000000-0000-4000-8000-000000000102"));
    auto& penalty = battle.Add<FakeTimePenaltyWall>("Penalty", Id("a4000000-0000-4000-8000-000000000103"));
    // Kinds whose expected calls never touch the obstacle itself all use kWarp; the others need an
    // object of their own kind. The wall resists and the spike does not, yet both expect
    // DamagePlayer(true), so that argument does not follow the resist flag. Kind 99 has no
    // enumerator here and must do nothing.
    struct Case {
        O id;
        bool resist;
        Engine::Guid obstacle;
        std::vector<std::string> calls;
    } cases[] = {
        {O::SlowDownBarrier, false, kWarp, {"AppSoundManager.PlaySEOneShotPan(60004,0,0,1)", "Ball.SlowDown()"}},
        {O::SlowDownBarrier, true, kWarp, {resist, keep}},
        {O::WarpHole, true, kWarp, {resist, keep}},
        {O::VortexField, false, kWarp, {hit, keep}},
        {O::WindZoneRadial, true, kWarp, {resist, keep}},
        {O::MagnetField, false, magnet.guid(), {"Magnet.Shrink()", hit, keep}},
        {O::DamageWall, true, wall.guid(), {"Wall.DamagePlayer(true)", "Wall.ObstacleHitBallStop(Ball)", "AppSoundManager.PlaySEOneShotPan(60010,0,0,1)"}},
        {O::Spike, false, spike.guid(), {"Spike.DamagePlayer(true)", "Spike.ObstacleHitBallStop(Ball)", "AppSoundManager.PlaySEOneShotPan(60009,0,0,1)"}},
        // The time-penalty wall's hit effect goes with the ball, as every obstacle's does.
        {O::TimePenaltyWall, false, penalty.guid(),
         {"Penalty.DecTime(ball)", "Penalty.ObstacleHitBallStop(Ball)",
          "EffectManager.CreateWithParent(181,null,(1,2,-0.5),(0,0,0),(1,1,1),TransparentFX)",
          "AppSoundManager.PlaySEOneShotPan(60011,0,0,1)", keep}},
        {O::SpiderWeb, true, kWarp, {}},
        {O::SpiderWeb, false, kWarp, {"Ball.Brake()"}},
        {O::GhostLightZone, false, kWarp, {}},
        {static_cast<O>(99), false, kWarp, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        Trigger(c.id, c.resist, c.obstacle);
        EXPECT_EQ(calls(), c.calls) << Lines(calls());
    }
}

TEST_F(CatalogueHandlers, CycloneReleaseChecksItsSevenNumbers) {
    Engine::LogCapture logs;
    // Trigger type 1 is the catch and needs no parameter text; type 2 is the release and reads
    // one.
    Trigger(Ovani::ObstacleID::Cyclone, false, kCyclone, 1);
    EXPECT_EQ(calls().front(), "Cyclone.CatchBall(ball)");
    // The seven numbers are position, forward and speed: 1,2,3 becomes (1,2,3), then 0,0,1 becomes
    // (0,0,1), and the last is 12.5.
    Trigger(Ovani::ObstacleID::Cyclone, false, kCyclone, 2, "1.000,2.000,3.000,0.000,0.000,1.000,12.500");
    EXPECT_EQ(calls(), std::vector<std::string>{"Cyclone.ReceivePacket_KickoutBall(ball,(1,2,3),(0,0,1),12.5)"});
    // Six numbers are refused as an invalid value before the cyclone is called.
    Trigger(Ovani::ObstacleID::Cyclone, false, kCyclone, 2, "1,2,3,0,0,1");
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "「ObstacleTriggerParameter::Param」の値が不正です。"));
    // Here the count is right but the speed parses as NaN, which has its own error text, quoting
    // the forward and speed that were read. The ball must not be released with it.
    Trigger(Ovani::ObstacleID::Cyclone, true, kCyclone, 2, "1,2,3,0,0,1,NaN");
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "「ObstacleTriggerParameter::Param」の値が壊れています： forward: (0.00, 0.00, 1.00), speed power: nan"));
    // A cyclone release aimed at another kind of obstacle moves nothing, and says so.
    Trigger(Ovani::ObstacleID::Cyclone, false, kWarp, 2, "1,2,3,0,0,1,5");
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(logs.Contains("the obstacle is not a cyclone"));
    // A dead ball is not caught, though the same trigger worked at the top of the test. This comes
    // last because the state stays on the fake.
    Object<FakeBall>(battle, kBall).state_ = Ovani::ObjectState::Dead;
    Trigger(Ovani::ObstacleID::Cyclone, false, kCyclone, 1);
    EXPECT_TRUE(calls().empty());
}

TEST_F(CatalogueHandlers, BranchesOfTheShotAndBallEvents) {
    // A cancelled aim after a return shot keeps the turn information hidden.
    battle.director->afterReturnShot = true;
    // Alone, this send reaches no handler, so the calls compared below come from the direct
    // execution alone.
    room->BallDispScale(0, 0);
    // (OtherUsers: nothing here; the handler is reached through the registry directly.)
    const Ovani::BallDispScaleParameter cancel{};
    room->EventExecutor().ExecuteObject(AppNetworkEventCode::BallDispScale, &cancel, typeid(cancel), "uA");
    EXPECT_EQ(calls(), (std::vector<std::string>{"BallManager.SetNextDispScaleRateAll(0,0)", "GameShotController.CalcCameraFOV(0)",
                                                 "InGameUIManager.SetVisibleEnemySkillInfo(true)"}));
    calls().clear();
    // The Invalid signature adds no call, even when told to begin. LastCount2 is recorded as 6:
    // true begins it and plays its sound, false only ends it.
    room->FloorCountdown(Ovani::BGSignatureID::Invalid, true);
    room->FloorCountdown(Ovani::BGSignatureID::LastCount2, true);
    room->FloorCountdown(Ovani::BGSignatureID::LastCount2, false);
    EXPECT_EQ(calls(), (std::vector<std::string>{"BGSignatureController.Begin(6,false)", "AppSoundManager.PlaySEOneShotPan(70004,0,0,1)",
                                                 "BGSignatureController.End(6)"}));
    calls().clear();
    // An item whose taker is gone is still taken; the swing of a player whose ball is gone too.
    room->ItemGet(&Object<FakeItem>(battle, kItem), nullptr);
    EXPECT_EQ(calls(), std::vector<std::string>{"Item.GetItem(null)"});
    calls().clear();
    // A group index of -1 stands for all groups and takes the ReviveAllGroup path.
    room->ReviveEnemyGroup(-1, true);
    EXPECT_EQ(calls(), std::vector<std::string>{"EnemyManager.ReviveAllGroup(true)"});
    calls().clear();
    // With no pairs to seal, the enemy's prank must still be reported complete.
    Ovani::SealedSkillItemParameter none;
    room->SendSealedSkillItem(none);
    EXPECT_EQ(calls(), std::vector<std::string>{"GameManager.SetCompleteEnemyPrank(2)"});
}

// The developer comparison with texts a peer left absent: no tag names nothing; no text differs
// from every group, a group that is not there included, while an empty one matches that.
TEST_F(CatalogueHandlers, DeveloperComparisonWithAbsentTexts) {
    Engine::LogCapture logs;
    const std::string differs = "EnemyPositionGroup が一致していません";
    struct Case {
        // Tag and value are optional so that an absent text and an empty one stay distinct: for
        // group 9, which is not there, an absent value warns and an empty one does not.
        std::optional<std::string> tag;
        int32_t id;
        std::optional<std::string> value;
        bool logs;
    } cases[] = {
        {std::nullopt, 0, std::nullopt, false},
        {std::nullopt, 0, std::string(R"({"groupIndex":1})"), false},
        {"EnemyPositionGroup", 0, std::nullopt, true},
        {"EnemyPositionGroup", 9, std::nullopt, true},
        {"EnemyPositionGroup", 9, std::string(), false},
        {"EnemyPositionGroup", 0, std::string(R"({"groupIndex":0})"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        logs.Clear();
        Ovani::DebugCompareParameter p;
        p.tag = c.tag;
        p.id = c.id;
        p.value = c.value;
        // Run through the registry, so the handler gets the record with its absent fields exactly
        // as set here.
        room->EventExecutor().ExecuteObject(AppNetworkEventCode::DebugCompare, &p, typeid(p), "uB");
        EXPECT_EQ(logs.Contains(Engine::LogType::Warning, differs), c.logs);
    }
    // Checked once after all the cases, since the comparison may log but must not act on the
    // battle.
    EXPECT_TRUE(calls().empty()) << Lines(calls());
}

TEST_F(CatalogueHandlers, LookupsThatFindNothingLogInsteadOfActing) {
    Engine::LogCapture logs;
    Ovani::EnemyRaijinThunderParam thunder;
    thunder._guidRaijin = kEnemy;  // an enemy, but not the thunder boss
    thunder._followerSkillTableId = 300;
    thunder._command = 2;
    room->SendEnemyRaijinThunder(thunder);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "雷神のGUIDが存在しません：雷神Guid：e0000000-0000-4000-8000-000000000003, 手下ID: 300, Command: FinishSupplyAndThunder"));
    Ovani::SealedSkillItemParameter seal;
    // The first pair names a card without a skill panel and the second an unknown object. Neither
    // may stop the handler from completing the prank.
    seal.pairList = std::vector<Ovani::SealedSkillItemPair>{{kSealer, 3}, {kUnknown, 1}};
    room->SendSealedSkillItem(seal);
    EXPECT_TRUE(logs.Contains("SealedSkillItem dropped: no skill panel of card 3"));
    // The list has not been cleared since the start, so this single entry also proves that the
    // refused thunder made no call.
    EXPECT_EQ(calls(), std::vector<std::string>{"GameManager.SetCompleteEnemyPrank(2)"});
    calls().clear();
    room->SendEnemyGhostHitLight(Object<FakeEnemy>(battle, kEnemy));
    EXPECT_TRUE(logs.Contains("EnemyGhostHitLight dropped: object e0000000-0000-4000-8000-000000000003 is not a ghost"));
    Ovani::ActuateSkillParam unknownSkill;
    unknownSkill.skillTableID = 4242;
    room->EnemyTurnAction(unknownSkill);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "[Master] 該当するEnemyTurnSkillがありません enemyTurnSkillID: 4242"));
    // Covers the two lookups since the last clear: the enemy that is no ghost and the skill ID
    // with no master row.
    EXPECT_TRUE(calls().empty()) << Lines(calls());
}

TEST_F(CatalogueHandlers, TheTimeUpShotFiresThreeHundredMillisecondsLaterAndWaitsOnePassForBalls) {
    auto& loop = world.Get<Engine::PlayerLoop>();
    // Each Step advances the time by a fixed 0.1 s, so the 300 ms delay is three steps whatever
    // the speed of the machine.
    loop.SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(0.1));
    const std::vector<std::string> fire = {"BallManager.InitShotAll()", "GameManager.SetupShot(false)", "GameManager.HideFloorPullInfo()",
                                           "GameManager.HideTurnInfo()", "GameManager.ResetIsBulletAndIsAfterTeamSkill()"};
    for (int balls : {0, 2}) {
        SCOPED_TRACE(balls);
        battle.balls->controlBalls = balls;
        calls().clear();
        room->ExitShot(180, 12, 20004, true);
        // ExitShot cancels the special shot at once. Those immediate calls are then cleared, so
        // that the loop below sees only the delayed ones.
        EXPECT_NE(std::find(calls().begin(), calls().end(), "GameManager.CancelSpecialShot(true)"), calls().end());
        calls().clear();
        int frames = 0;
        // The limit of 20 frames turns a shot that never fires into a failure and not an endless
        // loop.
        while (calls().empty() && frames < 20) {
            loop.Step();
            ++frames;
        }
        EXPECT_EQ(calls(), fire);
        // Without controlled balls the shot fires on step 3. With two it fires on step 4, although
        // the count stays at 2 throughout: the wait is a single pass, not until the balls are
        // gone.
        EXPECT_EQ(frames, balls == 0 ? 3 : 4);
    }
}

}  // namespace
