// A hostile member of the room sends frames of its own, through the in-memory stand-in, for every
// code: honest payloads without the right to raise them, broken payloads, and, once it holds the
// turn, payloads that name what does not exist or does not fit. Every one is dropped by the
// honest clients with one line naming the code; nothing acts on their fakes, and they still agree
// afterwards.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <climits>
#include <cmath>
#include <functional>

#include "CatalogueHarness.h"
#include "engine/core/Debug.h"
#include "net/room/AppNetworkSend.h"
#include "net/room/events/EventRecords.h"
#include "serialization/MessagePackSerializer.h"

namespace {

using namespace OvaniTest;
using namespace OvaniTest::Catalogue;
using Ovani::AppNetworkEventCode;
using Ovani::EventCodeName;
namespace MP = Ovani::MessagePack;
using Bytes = std::vector<uint8_t>;
using V3 = Engine::Vector3;

// Runs a room of three clients in which Carol puts frames on the wire and Alice and Bob must
// refuse them. SetUp starts the room and captures the payloads by code; Send empties the call logs
// and the captured log, sends from Carol and lets one window of frames pass; the checks then count
// log lines and look for calls on the fakes. Both logs cover one Send at a time, so a check has to
// come before the next Send. The tests differ in whether Carol holds the turn, and the last one
// raises from Alice instead.
constexpr int kWindowFrames = 22;  // a little over a second: each window's first drop per code is logged
// NaN compares false with every number, so a range check written as "below the minimum or above
// the maximum" lets it pass. The payloads built with it call for a check of their own for finite
// values.
const float kNaN = std::nanf("");

// Serializes with the ordinary serializer, so a frame built this way is well-formed MessagePack
// and only its values or its sender can be a reason to refuse it.
template <class T>
Bytes Pack(const T& v) {
    return MP::MessagePackSerializer::Serialize(v);
}

// Clients 0, 1 and 2 are Alice, Bob and Carol, each with its own world and fakes. The captured log
// is shared and mixes their lines, which is why the checks count lines and do not ask a single
// client.
class HostilePeer : public ::testing::Test {
protected:
    // A failed ASSERT ends SetUp, and googletest then skips the test body, so no test runs on a
    // half-started room. The turn order has four seats for three members, and Alice takes both the
    // first and the last.
    void SetUp() override {
        ASSERT_TRUE(room.Start());
        room.harness.Play({{"uA", "Alice"}, {"uB", "Bob"}, {"uC", "Carol"}, {"uA", "Alice"}});
        room.harness.Frames(2);
        payloads = CapturePayloads();
        ASSERT_EQ(payloads.size(), 88u);
    }
    // Carol's frames, each under its code, to the others; then one window of frames.
    void Send(const std::vector<std::pair<AppNetworkEventCode, Bytes>>& frames) {
        // Carol's battle is emptied too, and the log with it, so what the checks see comes from
        // this batch alone.
        for (auto& b : room.battles) b->log->calls.clear();
        logs.Clear();
        auto& carol = room.client(2);
        carol.Do([&] {
            for (const auto& [code, bytes] : frames) {
                // Takes finished bytes under a code of choice and so goes in below the typed
                // methods such as PlayerMove, whose check on the sending side would hold bad
                // values back. OtherUsers keeps the frames away from Carol's own client.
                carol.room->GameEventBinaryInternal(static_cast<int>(code), bytes, Ovani::ChannelMessageReceiverGroup::OtherUsers);
            }
        });
        // The wait gives the frames time to arrive and be handled. It also has to outlast the
        // limit of one logged drop per code, or the drops of the next Send would leave no line to
        // count.
        room.harness.Frames(kWindowFrames);
    }
    // Each code was dropped by both honest clients with a line naming it, and nothing acted.
    void ExpectDropped(const std::vector<std::pair<AppNetworkEventCode, Bytes>>& frames, const char* what) {
        for (const auto& [code, bytes] : frames) {
            // The word after the name closes the prefix, so the line looked for under EnemyDamage
            // does not also match one for EnemyDamageRenda.
            const std::string line = fmt::format("[WS] {} dropped", EventCodeName(code));
            size_t count = 0;
            // rfind from position 0 can match only at the start, which makes it a starts-with
            // test; the whole condition then adds 0 or 1.
            for (const auto& e : logs.Entries()) count += e.type == Engine::LogType::Warning && e.message.rfind(line, 0) == 0;
            EXPECT_EQ(count, 2u) << what << ": " << line;  // Alice's and Bob's
        }
        // googletest evaluates the streamed message only when the expectation fails, so front() is
        // not reached on an empty list.
        EXPECT_TRUE(room.battle(0).log->calls.empty()) << what << ": " << room.battle(0).log->calls.front();
        EXPECT_TRUE(room.battle(1).log->calls.empty()) << what << ": " << room.battle(1).log->calls.front();
    }
    // Each client has its own director, so the turn is changed in all of them to keep their views
    // of it equal. The number is a seat in the order given to Play: 2 is Carol, 0 is Alice.
    void GiveCarolTheTurn(bool carol) {
        for (auto& b : room.battles) b->director->turn = carol ? 2 : 0;
    }

    CatalogueRoom room{3};
    std::map<int, Bytes> payloads;
    Engine::LogCapture logs;
};

// Carol is not given the turn here, so the honest payloads of guarded codes must be refused for
// their sender. The broken sets go out for unguarded codes as well, and there it is the bytes
// themselves that have to stop the frame.
TEST_F(HostilePeer, BrokenAndUnentitledFramesOfEveryCodeAreDroppedWithALineEach) {
    using Frames = std::vector<std::pair<AppNetworkEventCode, Bytes>>;
    // The bomb below is 16 bytes long: an ext 32 header with its length of 10 and a type byte,
    // then an int32 of 0x03c00000, which is 62914560, and five bytes of block. The size it states
    // is far more than those five bytes could ever unpack to.
    Frames unentitled, truncated, wrongType, oversized, bomb;
    for (const auto& [n, bytes] : payloads) {
        const auto code = static_cast<AppNetworkEventCode>(n);
        if (code == AppNetworkEventCode::StartWaitingState) continue;  // any member may arrive at a barrier
        // A code without a guard may come from any member, so its honest payload would be accepted
        // and does not belong in this set.
        if (Ovani::GuardOf(code) != Ovani::EventGuard::None) unentitled.emplace_back(code, bytes);
        // Keeps the first half, rounded down: 27 bytes leave 13, and a payload of one byte leaves
        // an empty frame.
        truncated.emplace_back(code, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)));
        // The string "abc" is sound MessagePack, so it has to be refused for its type and not for
        // a broken format.
        wrongType.emplace_back(code, Bytes{0xa3, 'a', 'b', 'c'});
        // c6 opens a bin with a four-byte length, here 0x00011170, which is 70000. The resize
        // below adds exactly that many bytes, so the stated length is true and the frame is not
        // merely cut short.
        Bytes big = {0xc6, 0x00, 0x01, 0x11, 0x70};  // a bin of 70000 bytes
        big.resize(big.size() + 70000, 0x11);
        oversized.emplace_back(code, std::move(big));
        // An LZ4 wrap that states 60 MiB.
        bomb.emplace_back(code, Bytes{0xc9, 0x00, 0x00, 0x00, 0x0a, 0x63, 0xd2, 0x03, 0xc0, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00});
    }
    // Keeps the first set from passing with next to nothing in it: if GuardOf gave None for most
    // codes, few frames would be sent and few lines checked.
    ASSERT_GT(unentitled.size(), 70u);
    // One Send for each set. Two sets in the same window would share a single line per code and
    // client, and the drops of the second could not be told apart.
    for (const auto& [frames, what] : {std::pair{&unentitled, "from a member who is neither turn player nor host"},
                                       std::pair{&truncated, "truncated"}, std::pair{&wrongType, "of the wrong type"},
                                       std::pair{&oversized, "oversized"}, std::pair{&bomb, "an LZ4 bomb"}}) {
        SCOPED_TRACE(what);
        Send(*frames);
        ExpectDropped(*frames, what);
    }
}

TEST_F(HostilePeer, AsTurnPlayerItsFramesNamingWhatDoesNotExistOrFitAreDropped) {
    // Without the turn these frames could be dropped for their sender, and the test would say
    // nothing about their contents.
    GiveCarolTheTurn(true);
    using Frames = std::vector<std::pair<AppNetworkEventCode, Bytes>>;
    using C = AppNetworkEventCode;

    Ovani::CreateParameter create;
    create.Guid = kNew;
    create.ObjectType = 2;
    // Arrays nested 2000 deep in 4000 characters. The brackets balance, so it is the depth that
    // has to be refused, before a recursive parser follows it down.
    create.CustomParams = std::string(2000, '[') + std::string(2000, ']');
    Ovani::CreateChildParameter child;
    child.ObjectType = 2;
    // Ends right after the colon, so the object has a key without a value and is not closed.
    child.CustomParams = "{\"LayerID\":";
    Ovani::PlayerMoveParameter move;
    move.Position = V3(kNaN, 0, 0);
    Ovani::BallPosition nanBall;
    nanBall.guid = kBall;
    nanBall.position = V3(0, INFINITY, 0);
    Ovani::ObstacleTriggerParameter warp;
    warp.BallGuid = kBall;
    warp.ObstacleGuid = kWarp;
    warp.ObstacleId = 2;
    warp.Position = V3(kNaN, kNaN, kNaN);
    Ovani::EnemyDamageParameter damage;
    damage.Guid = kEnemy;
    damage.AddForce = V3(0, -INFINITY, 0);
    Ovani::TouchInfomationParameter touch;
    touch.TouchPosition = V3(kNaN, 0, 0);
    Ovani::ReappearChildParameter reappear;
    reappear.Guid = kEnemy;
    reappear.GroundHeight = kNaN;
    // Each code occurs once in this set, so each frame gets its own line from both clients.
    // CheckNextTurn carries a bare vector with no record around it.
    const Frames nonFinite = {
        {C::CreateObject, Pack(create)},  // a JSON bomb, not a number, but refused as early
        {C::CreateChildObject, Pack(child)},
        {C::PlayerMove, Pack(move)},
        {C::BallPosition, Pack(nanBall)},
        {C::ObstacleTrigger, Pack(warp)},
        {C::EnemyDamage, Pack(damage)},
        {C::SendTouchInfomation, Pack(touch)},
        {C::CheckNextTurn, Pack(V3(kNaN, 0, 0))},
        {C::ReappearChild, Pack(reappear)},
    };

    // The next set names wrong objects in two ways: by an id that is not there, such as kUnknown,
    // and by the id of an object of another kind, such as a ball where a character is wanted. The
    // second way would pass a check that only asks whether the object exists.
    Ovani::BallStateParameter ballState;
    ballState.Guid = kUnknown;
    ballState.State = 6;
    Ovani::HitStopTimerParameter hitStop;
    hitStop.Guid = kUnknown;
    Ovani::SetMoveParameter setMove;
    setMove.Guid = kBall;  // a ball is no character
    Ovani::ItemGetParameter itemGet;
    itemGet.ItemGuid = kEnemy;  // an enemy is no item
    Ovani::EnemyGolemRotationParameter golem;
    golem.guid = kGhost;
    Ovani::EnemyXmasTreeGaugeParam tree;
    tree.guid = kEnemy;
    Ovani::DispGuardUIParameter guard;
    guard.guid = kUnknown;
    Ovani::StageKindStepParameter step;
    step.Guid = kBall;  // a ball takes no stage kind's step
    step.Step = 1;
    Ovani::PlayerStateChangeParameter playerState;
    playerState.Guid = kEnemy;
    playerState.State = 1;
    Ovani::CharacterDisappearParameter disappear;
    disappear.Guid = kUnknown;
    const Frames missing = {
        {C::BallState, Pack(ballState)},
        {C::HitStopTime, Pack(hitStop)},
        {C::SetMoveParam, Pack(setMove)},
        {C::ItemGet, Pack(itemGet)},
        {C::EnemyGolemRotationParam, Pack(golem)},
        {C::EnemyXmasTreeGauge, Pack(tree)},
        {C::DispGuardUI, Pack(guard)},
        {C::PlayerStateChange, Pack(playerState)},
        {C::CharacterDisappear, Pack(disappear)},
        {C::EnemyGhostHitLight, Pack(kEnemy)},
        {C::BallDecTransfixCounter, Pack(kEnemy)},
        {C::BallClearTransfixCounter, Pack(kEnemy)},
        {C::BallSpecialMoveEnd, Pack(kEnemy)},
        {C::MissJudgeDamage, Pack(kUnknown)},
        {C::StashObstacle, Pack(kBall)},
        {C::StageKindStep, Pack(step)},
    };

    // From here on it is numbers that do not fit. Where a payload names its object, that object is
    // one the battle has, so the lookup alone is not meant to refuse the frame.
    Ovani::SSInfoParameter card;
    card.CardIndex = 9;
    Ovani::TeamSkillJudgeParameter judge;
    judge.PlayerIndex = 7;
    Ovani::EnemyReviveParam revive;
    revive._enemyGroupIndex = 99;
    Ovani::SyncEnemyPositionGroupParameter sync;
    sync.groupIndex = 99;
    Ovani::EnemyEliminationParam eliminate;
    // Index 0 serves as a sound group elsewhere in these tests; 55 does not exist. The list has to
    // be checked to its end before anything acts, or group 0 would already be eliminated when 55
    // is met.
    eliminate.targetGroupIndices = std::vector<int32_t>{0, 55};
    Ovani::FloorCountdownParameter countdown;
    countdown.CountdownNum = 55;
    countdown.IsBegin = true;
    Ovani::AddScoreParameter score;
    score.DamageCondition = 9;
    Ovani::ShotSimulatedParameter aim;
    aim.BallSkillShotType = 5;
    Ovani::EnemyRaijinThunderParam thunder;
    thunder._guidRaijin = kThunderer;
    thunder._command = 9;
    Ovani::BallParam info;
    info.guid = kBall;
    info.judgeID = 42;
    Ovani::CharacterStateChangeParameter stateChange;
    stateChange.Guid = kEnemy;
    stateChange.ObjectState = 77;
    Ovani::SpecialShotPerformanceParameter phase;
    // The cast stores 12 in the enum without any check, so a receiver cannot rely on the enum type
    // to keep the value in range.
    phase.SpecialShotPhase = static_cast<Ovani::SpecialShotPhase>(12);
    Ovani::PlayerAttackParameter attack;
    attack.PlayerGuid = kPlayer;
    attack.BallJudgeId = -4;
    Ovani::EnemyEliminationMultiParam multi;
    multi.targetGroupIndices = std::vector<int32_t>{-3};
    Ovani::EnemySpiderBossAttackParam spider;
    spider.targetGroupIndices = std::vector<int32_t>{4};
    Ovani::ActuateSkillParam turnAction;
    turnAction.skillTableID = 5001;
    turnAction.targetGroupIndices = std::vector<int32_t>{8};
    Ovani::EnemyDamageRendaParameter renda;
    renda.Guid = kEnemy;
    renda.enemyDamageArray = Ovani::EnemyDamageRendaParameter::DamageArray::value_type(6, Ovani::EnemyDamageParameter{});
    Ovani::DecrementDeckHpParameter deckDamage;
    deckDamage.decValue = 10;
    deckDamage.attributeId = 99;
    Ovani::AddCardChargeValueParameter drain;
    drain.AttributeId = 1;
    drain.AddValue = -4000;  // an addition that would empty the gauge
    Ovani::StageKindStepParameter badStep;
    badStep.Guid = kEnemy;
    badStep.Step = 9;
    Ovani::AddCardChargeValueParameter charge;
    charge.AttributeId = 42;
    charge.AddValue = 100;
    // AddCardChargeValue stands here twice. With one logged drop per code and window, the two
    // frames share a line on each client, and that line satisfies the count for both entries; the
    // empty call logs speak for both frames. RecoverDeckHp's INT_MAX would overflow an int sum as
    // soon as any positive amount were added to it.
    const Frames outOfRange = {
        {C::DecrementDeckHp, Pack(deckDamage)},
        {C::AddCardChargeValue, Pack(drain)},
        {C::AddCardChargeValue, Pack(charge)},
        {C::SSInfo, Pack(card)},
        {C::TeamSkillJudge, Pack(judge)},
        {C::ReviveEnemyGroup, Pack(revive)},
        {C::SyncEnemyPositionGroup, Pack(sync)},
        {C::EliminationEnemyGroup, Pack(eliminate)},
        {C::FloorCountdown, Pack(countdown)},
        {C::AddScore, Pack(score)},
        {C::ShotSimulated, Pack(aim)},
        {C::EnemyRaijinThunder, Pack(thunder)},
        {C::BallInfo, Pack(info)},
        {C::CharacterStateChange, Pack(stateChange)},
        {C::SpecialShotPerformance, Pack(phase)},
        {C::PlayerAttack, Pack(attack)},
        {C::EliminationMultiEnemyGroup, Pack(multi)},
        {C::SpiderBossAttack, Pack(spider)},
        {C::EnemyTurnAction, Pack(turnAction)},
        {C::EnemyDamageRenda, Pack(renda)},
        {C::RecoverDeckHp, Pack(INT_MAX)},
        {C::StageKindStep, Pack(badStep)},
    };

    Ovani::CreateParameter player;
    player.Guid = kNew;
    player.ObjectType = 1;  // players come from the host only
    player.CustomParams = R"({"OrderIndex":0,"PlayerId":1})";
    // The contents are sound here, either captured from honest senders or built to fit, so the
    // sender's role is the one thing to refuse: holding the turn does not replace being the host.
    const Frames hostOnly = {
        {C::CreateObject, Pack(player)},
        {C::WaveTurn, payloads.at(1004)},
        {C::ContinueYes, payloads.at(1045)},
        {C::Gameover, payloads.at(1046)},
    };

    for (const auto& [frames, what] : {std::pair{&nonFinite, "not finite or not sound JSON"}, std::pair{&missing, "missing or of the wrong kind"},
                                       std::pair{&outOfRange, "out of range"}, std::pair{&hostOnly, "host-only from the turn player"}}) {
        SCOPED_TRACE(what);
        Send(*frames);
        ExpectDropped(*frames, what);
    }

    // The honest clients still agree: the turn goes back to Alice, both reach the next barrier,
    // and her events run alike on both.
    GiveCarolTheTurn(false);
    // All three clients arrive at the barrier, Carol included, each inside its own world through
    // Do.
    for (int i = 0; i < 3; ++i) {
        room.client(i).Do([&] { room.client(i).room->StartWaitingState("Ovani.GameStateID.Check"); });
    }
    // The && asks Bob only when Alice is ready, and the condition holds once both are ready in the
    // same evaluation.
    ASSERT_TRUE(room.harness.Until([&] {
        return room.client(0).Do([&] { return room.client(0).room->IsWaitingStateReady("Ovani.GameStateID.Check"); }) &&
               room.client(1).Do([&] { return room.client(1).room->IsWaitingStateReady("Ovani.GameStateID.Check"); });
    }));
    // Emptied after the barrier, so both logs start from nothing and hold only what the rows below
    // cause.
    for (auto& b : room.battles) b->log->calls.clear();
    for (const auto& row : Rows()) {
        // Only rows meant for all members are raised. With other receivers Alice and Bob could
        // properly run different calls, and their logs could not be compared.
        if (row.receivers != To::All || row.code == AppNetworkEventCode::StartWaitingState) continue;
        room.client(0).Do([&] { row.raise(*room.client(0).room, room.battle(0)); });
    }
    room.harness.Frames(8);
    // Two empty logs would be equal as well, so the size is checked first. The comparison after it
    // covers the order of the calls as well as their content.
    EXPECT_GT(room.battle(1).log->calls.size(), 100u);
    EXPECT_EQ(room.battle(0).log->calls, room.battle(1).log->calls);
}

// The range table, row by row: each payload is sound but for one value, and each is refused by
// both honest clients with one line giving that value's reason, before anything acts.
TEST_F(HostilePeer, ValuesOutsideTheRangeTableAreRefusedForTheirOwnReason) {
    // With the turn in Carol's hands, a drop has to come from the value and not from the guard on
    // the code.
    GiveCarolTheTurn(true);
    using C = AppNetworkEventCode;
    // The reason is a part of the logged line and need not be the whole of it, so a case can pin
    // just the value, as "cardIndex -2" does.
    struct Case {
        const char* what;
        AppNetworkEventCode code;
        Bytes bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    // Keeps the group at 0 and varies only the list, so a refusal points at the indices.
    auto sync = [](std::vector<int32_t> indices) {
        Ovani::SyncEnemyPositionGroupParameter p;
        p.groupIndex = 0;
        p.randomIndices = std::move(indices);
        return Pack(p);
    };
    // The 0 in front of 99999 makes sure the search goes on past an acceptable first entry.
    cases.push_back({"a slot index past any root", C::SyncEnemyPositionGroup, sync({0, 99999}), "randomIndices holds 99999"});
    cases.push_back({"a negative slot index", C::SyncEnemyPositionGroup, sync({-5}), "randomIndices holds -5"});
    // The expected reason is the number of entries and not one of the values, so the length has to
    // be judged on its own.
    cases.push_back({"more slots than a root holds", C::SyncEnemyPositionGroup, sync(std::vector<int32_t>(20000, 1)),
                     "randomIndices has 20000 entries"});
    // Only the card and the roots vary. Skill and target group are the same in each call, and each
    // case changes one of the two arguments to a bad value while the other stays at 0.
    auto turnAction = [](int32_t card, std::vector<int32_t> roots) {
        Ovani::ActuateSkillParam p;
        p.skillTableID = 5001;
        p.targetGroupIndices = std::vector<int32_t>{0};
        p.cardIndex = card;
        p.targetRootIndices = std::move(roots);
        return Pack(p);
    };
    cases.push_back({"a card the battle does not have", C::EnemyTurnAction, turnAction(99, {0}), "cardIndex 99 names no battle card"});
    cases.push_back({"a negative card", C::EnemyTurnAction, turnAction(-2, {0}), "cardIndex -2"});
    cases.push_back({"a negative root", C::EnemyTurnAction, turnAction(0, {-1}), "targetRootIndices holds -1"});
    // Takes plain numbers and casts them, because no named enum member would give 9, 42 or -3.
    auto hit = [](int32_t shooter, int32_t hitAttribute, int32_t targetAttribute) {
        Ovani::EnemyHitInfomation h;
        h.ShooterType = static_cast<Ovani::BulletShooterType>(shooter);
        h.HitAttributeId = static_cast<Ovani::AttributeID>(hitAttribute);
        h.TargetAttributeId = static_cast<Ovani::AttributeID>(targetAttribute);
        return h;
    };
    // Fixes the enemy and the attack attribute, so the nested hit information decides. It returns
    // the record and not its bytes because the case with several phases below puts two of them
    // into one array.
    auto damage = [&](Ovani::EnemyHitInfomation h) {
        Ovani::EnemyDamageParameter p;
        p.Guid = kEnemy;
        p.AttackAttributeId = 1;
        p.EnemyHitInfomation = h;
        return p;
    };
    cases.push_back({"a shooter that is none", C::EnemyDamage, Pack(damage(hit(9, 1, 1))), "ShooterType 9 is not a shooter"});
    cases.push_back({"a hit attribute that is none", C::EnemyDamage, Pack(damage(hit(1, 42, 1))), "attribute 42 is not an attribute"});
    cases.push_back({"a target attribute that is none", C::EnemyDamage, Pack(damage(hit(1, 1, -3))), "attribute -3 is not an attribute"});
    {
        Ovani::RandaDamageParameter p;
        p.Guid = kEnemy;
        // A shooter below zero, next to the 9 above: a check against an upper limit alone would
        // let this one through.
        p.EnemyHitInfomation = hit(-1, 1, 1);
        cases.push_back({"a multi-hit's shooter", C::RandaDamage, Pack(p), "ShooterType -1"});
        Ovani::EnemyDamageRendaParameter renda;
        renda.Guid = kEnemy;
        // The first phase is sound and the second has shooter 7. The phases have to be checked
        // together before the first is applied, or the enemy would take one hit from a frame that
        // is then refused.
        renda.enemyDamageArray = Ovani::EnemyDamageRendaParameter::DamageArray::value_type{damage(hit(1, 1, 1)), damage(hit(7, 1, 1))};
        cases.push_back({"a later phase's shooter", C::EnemyDamageRenda, Pack(renda), "ShooterType 7"});
    }
    // The object and the command stay fixed, so the two state numbers decide. Each case below
    // leaves one of them at 0 and sets only the other out of range.
    auto thunder = [](int32_t update, int32_t state) {
        Ovani::EnemyRaijinThunderParam p;
        p._guidRaijin = kThunderer;
        p._command = 1;
        p._raijinUpdateState = update;
        p._raijinThunderState = state;
        return Pack(p);
    };
    cases.push_back({"a thunder update state", C::EnemyRaijinThunder, thunder(5, 0), "update state 5"});
    cases.push_back({"a thunder state", C::EnemyRaijinThunder, thunder(0, 7), "thunder state 7"});
    {
        Ovani::EffectCreateParameter effect;
        effect.Guid = kEnemy;
        effect.EffectId = -3;
        cases.push_back({"a negative effect", C::EffectCreate, Pack(effect), "EffectId -3 is not an effect"});
        // Replaces the bad effect first; with -3 left in place the refusal could name the effect
        // and not the sound. The case already stored is not affected, because Pack has turned it
        // into bytes.
        effect.EffectId = 19;
        effect.SoundId = -60004;
        cases.push_back({"a negative sound", C::EffectCreate, Pack(effect), "SoundId -60004 is not a sound"});
        Ovani::SendStampParameter stamp;
        stamp.StampId = -1;
        cases.push_back({"a negative stamp", C::Stamp, Pack(stamp), "StampId -1 is not a stamp"});
        Ovani::EnemyEliminationMultiParam multi;
        multi.targetGroupIndices = std::vector<int32_t>{0};
        multi.eliminationCount = -2;
        cases.push_back({"a negative elimination count", C::EliminationMultiEnemyGroup, Pack(multi), "eliminationCount -2 is negative"});
        // The payload is a bare int32 with no record around it. With the INT_MAX of the test
        // before, this code is refused at both ends of its range.
        cases.push_back({"a negative recovery", C::RecoverDeckHp, Pack(int32_t{-50}), "recovery of -50 percent is negative"});
        // The gauge's first member is Alice's: Carol may not stop it for her.
        Ovani::TeamSkillJudgeParameter judge;
        // Each value is acceptable in itself, and 0 is a real member. What is wrong is that Carol
        // is member 2, so the receivers have to compare the member named in the payload with the
        // one who sent the frame.
        judge.TimingJudge = 2;
        judge.CursorPos = 0.5f;
        judge.PlayerIndex = 0;
        cases.push_back({"another member's judge", C::TeamSkillJudge, Pack(judge), "the judge of member 0 came from another member"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One case per Send. A second frame of the same code in the same window would be dropped
        // without a line, and its reason could not be checked.
        Send({{c.code, c.bytes}});
        const std::string line = fmt::format("[WS] {} dropped: ", EventCodeName(c.code));
        size_t count = 0;
        // Each matching line must also contain the expected reason, so a drop for some other cause
        // fails the case even when the count is right.
        for (const auto& e : logs.Entries()) {
            if (e.type != Engine::LogType::Warning || e.message.rfind(line, 0) != 0) continue;
            ++count;
            EXPECT_NE(e.message.find(c.reason), std::string::npos) << e.message;
        }
        EXPECT_EQ(count, 2u) << line;  // Alice's and Bob's
        EXPECT_TRUE(room.battle(0).log->calls.empty()) << room.battle(0).log->calls.front();
        EXPECT_TRUE(room.battle(1).log->calls.empty()) << room.battle(1).log->calls.front();
    }
}

// A time increase from the turn player is taken only for a live enemy of the receiver's own and
// an increase of 1 to 1000000; every other one is dropped by both honest clients with its reason,
// and a sound one pushes the same enemy on both.
TEST_F(HostilePeer, ATimeIncreaseNeedsALiveEnemyAndASoundIncrease) {
    // The turn lets Carol raise the code at all; what remains to be judged is the enemy and the
    // amount.
    GiveCarolTheTurn(true);
    auto increase = [](const Engine::Guid& guid, int32_t n) {
        Ovani::EnemyTimeIncreaseParameter p;
        p.Guid = guid;
        p.Increase = n;
        return Pack(p);
    };
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
        // Whether Alice's and Bob's enemy is marked dead before the frame is sent.
        bool dead;
    };
    // The limits are tried from just outside: 0 lies one below the range and 1000001 one above it.
    // The ball shows that an existing object is not enough, and the dead enemy that the right kind
    // is not enough either.
    const std::vector<Case> cases = {
        {"an enemy the receiver does not have", increase(kUnknown, 2), "no object", false},
        {"a ball", increase(kBall, 2), "is not a enemy", false},
        {"a dead enemy", increase(kEnemy, 2), "is dead", true},
        {"no increase", increase(kEnemy, 0), "Increase 0 is out of 1 to 1000000", false},
        {"a negative increase", increase(kEnemy, -3), "Increase -3", false},
        {"an increase past a million", increase(kEnemy, 1000001), "Increase 1000001", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set in every case and not only in the dead one, so the mark is taken back before the
        // next case. Left in place, it would have the increase cases refused as dead and not for
        // their amount. Carol's battle needs no change, as her frames do not go to herself.
        for (int i = 0; i < 2; ++i) Object<FakeEnemy>(room.battle(i), kEnemy).dead = c.dead;
        Send({{AppNetworkEventCode::EnemyTimeIncrease, c.bytes}});
        size_t count = 0;
        for (const auto& e : logs.Entries()) {
            if (e.type != Engine::LogType::Warning || e.message.rfind("[WS] EnemyTimeIncrease dropped: ", 0) != 0) continue;
            ++count;
            EXPECT_NE(e.message.find(c.reason), std::string::npos) << e.message;
        }
        EXPECT_EQ(count, 2u);
        EXPECT_TRUE(room.battle(0).log->calls.empty()) << room.battle(0).log->calls.front();
        EXPECT_TRUE(room.battle(1).log->calls.empty()) << room.battle(1).log->calls.front();
    }
    for (int i = 0; i < 2; ++i) Object<FakeEnemy>(room.battle(i), kEnemy).dead = false;
    // The upper limit itself belongs to the range. Its acceptance also shows that the drops above
    // were not a refusal of the whole code.
    Send({{AppNetworkEventCode::EnemyTimeIncrease, increase(kEnemy, 1000000)}});
    // Compares the whole log with one exact call, so an increase applied twice or with another
    // amount fails.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(room.battle(i).log->calls, (std::vector<std::string>{"Enemy.ApplyTimeIncrease(1000000)"}));
}

// The sender's own run goes through the receivers' checks before anything is sent: a move to
// NaN or past half precision and a score at a position past it are refused on the turn player
// too, with a line, and neither it nor the others act; the two worlds stay equal.
TEST_F(HostilePeer, WhatReceiversWouldRefuseTheSenderRefusesAndDoesNotSend) {
    struct Case {
        const char* what;
        AppNetworkEventCode code;
        // Holds a call of the public method and not a packed payload, because here the check on
        // the sending side is under test, and Send would go around it.
        std::function<void(Ovani::AppNetworkManager&)> raise;
    };
    // The largest finite half is 65504, so 70000 and 1e6 have no finite form on the wire although
    // they are ordinary floats. The last case has a sound position and only its damage style, 9,
    // is out of range.
    const std::vector<Case> cases = {
        {"a move to NaN", AppNetworkEventCode::PlayerMove, [](Ovani::AppNetworkManager& r) { r.PlayerMove(V3(kNaN, 0, 2), V3(0, 90, 0), true); }},
        {"a move past half precision", AppNetworkEventCode::PlayerMove,
         [](Ovani::AppNetworkManager& r) { r.PlayerMove(V3(70000, 0, 2), V3(0, 90, 0), true); }},
        {"a score far out", AppNetworkEventCode::AddScore, [](Ovani::AppNetworkManager& r) { r.AddScore(V3(1e6f, 2, 0), 1, 500, 120, 5, true); }},
        {"a score of no damage style", AppNetworkEventCode::AddScore, [](Ovani::AppNetworkManager& r) { r.AddScore(V3(1, 2, 0), 1, 500, 120, 9, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& b : room.battles) b->log->calls.clear();
        logs.Clear();
        room.client(0).Do([&] { c.raise(*room.client(0).room); });
        // Gives a frame that was sent after all the time to arrive, or the count of zero drops
        // would mean nothing. It also puts a full window between two cases of the same code.
        room.harness.Frames(kWindowFrames);
        // The two prefixes tell the sides apart: "not sent" is the sender's line and "dropped" a
        // receiver's. One of the first and none of the second means the value was stopped before
        // the wire.
        const std::string refused = fmt::format("[WS] {} not sent: ", EventCodeName(c.code));
        const std::string dropped = fmt::format("[WS] {} dropped", EventCodeName(c.code));
        size_t refusals = 0, drops = 0;
        for (const auto& e : logs.Entries()) {
            refusals += e.message.rfind(refused, 0) == 0;
            drops += e.message.rfind(dropped, 0) == 0;
        }
        EXPECT_EQ(refusals, 1u) << "Alice's own line";
        EXPECT_EQ(drops, 0u) << "nothing reached the others";
        // The loop includes Alice herself. Had she acted before the check refused the value, her
        // world would have moved on from the other two.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(room.battle(i).log->calls.empty()) << "client " << i << ": " << room.battle(i).log->calls.front();
    }
    // A sound move still runs alike everywhere.
    room.client(0).Do([&] { room.client(0).room->PlayerMove(V3(1, 0, 2), V3(0, 90, 0), true); });
    room.harness.Frames(6);
    // Requires at least one call first, since two empty logs would be equal too.
    EXPECT_FALSE(room.battle(1).log->calls.empty());
    EXPECT_EQ(room.battle(0).log->calls, room.battle(1).log->calls);
}

}  // namespace
