/*
 * Runs the thunder boss's attack cycles as coroutines: the followers' electricity flies to the
 * boss, and a full gauge calls a bolt down on the player character. Exec parses the message, picks
 * a routine by name and hands it to the boss to start or hold. SupplyAndThunder runs a Supply for
 * each ready follower, has the sum sent through the room and waits for it before Thunder may run;
 * ThunderOnly goes straight to Thunder. Only the turn player's client sends commands and takes
 * deck HP. Routines keep Guids and look enemies up again after waits, since these may go
 * meanwhile.
 */
#include "battle/enemyskill/ActuateEnemySkillElectricSupplyAndThunder.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <typeinfo>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyObstacleEntry.h"
#include "battle/enemy/EnemyPauses.h"
#include "battle/enemy/kinds/EnemyTheThunderer.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "battle/enemyskill/EnemySkillEffects.h"
#include "battle/enemyskill/EnemySkillRoutine.h"
#include "battle/player/PlayerManager.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/Task.h"
#include "framework/curves/HermiteCurve.h"
#include "framework/curves/PdController.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {

using Boss = EnemyTheThundererController;
using Follower = EnemyTheThundererFollowerController;
using Command = EnemyRaijinThunderParam::Command;
using Engine::CancellationToken;
using Engine::Vector3;
using Effect = Network::Ports::IEffectItem;
using Self = ActuateEnemySkillElectricSupplyAndThunder;

// The bounded waits' limits, in seconds of real time: a wait that runs out ends the routine as a
// time-out, and its ending still sends the finish command, so no client stays stuck.
constexpr double kSupplySystemPauseLimit = 30.0;
constexpr double kSupplyCommandLimit = 15.0;
constexpr double kThunderSystemPauseLimit = 60.0;
constexpr double kThunderAbleToAttackLimit = 5.0;

constexpr double kWindUp = 0.7;
constexpr float kFlightTime = 1.0f;
// A cap on the rise, not its length: the ball stops earlier when its motion has settled.
constexpr float kBallRiseLimit = 0.7f;
// A failed cycle has the group charge again at the next frame.
constexpr float kFailedCycleTimer = 1.0f / 30.0f;

enum : int32_t {
    kSendPower = 88,
    kOnCharging = 89,
    kPowerBall = 90,
    kReceivePower = 91,
    kThunderBall = 137,
    kThunderFlash = 138,
    kThunderCloud = 139,
    kBoltA = 140,
    kBoltB = 141,
};
enum : int32_t { kSeGaugeFull = 50094, kSeCharge = 50012, kSeBolt = 50013, kSeBoltHit = 50092 };

Boss* FindBoss(const Engine::Guid& guid) { return dynamic_cast<Boss*>(EnemySkill::FindEnemy(guid)); }
Follower* FindFollower(const Engine::Guid& guid) { return dynamic_cast<Follower*>(EnemySkill::FindEnemy(guid)); }

void Log(std::string_view text) { Engine::Debug::Log(std::string(text)); }

bool IsMyTurn(Engine::World& world) { return AppNetworkManager::Of(world).IsMyTurn(); }

// Callers test IsMyTurn first, so one client speaks for the room. Fields that a command has no use
// for go as 0, as the Supply command's state and timer do.
void Send(Engine::World& world, const Engine::Guid& boss, Command command, uint32_t group, int32_t value, int32_t updateState,
          float timer, int32_t thunderState) {
    AppNetworkManager::Of(world).SendEnemyRaijinThunder(Boss::CommandOf(boss, command, group, value, updateState, timer, thunderState));
}

float ToneTime(Engine::World& world) {
    return EnemySkill::Enemies(world) ? EnemyActiveSkillPause::ActiveSkillBGToneUpdateDuration : Self::BGToneUpdateDuration;
}

// ----- the routines

// One follower's electricity to the boss: the charge delivered, 0 when cancelled.
Engine::Task<int32_t> Supply(Engine::World* world, Engine::Guid bossGuid, CancellationToken bossToken, Engine::Guid followerGuid,
                             CancellationToken followerToken) {
    Log("雷神：Enemy_Raijin_Minion:Supply Start");
    Effect *sendGlow = nullptr, *receiveGlow = nullptr, *ball = nullptr;
    int32_t result = 0;
    // The ending runs when the routine ends, however it ends; a routine that its world tears down
    // runs none of it (the objects it would touch are going too).
    auto ending = [&] {
        // Also reached when a token was cancelled before the supply began, so EndElectricSupply
        // can come without a StartElectricSupply before it.
        if (Follower* f = FindFollower(followerGuid)) f->EndElectricSupply();
        EnemySkill::StopEffect(*world, sendGlow);
        EnemySkill::StopEffect(*world, receiveGlow);
        EnemySkill::StopEffect(*world, ball);
        Log("雷神：Enemy_Raijin_Minion:Supply finally");
    };
    try {
        bossToken.ThrowIfCancellationRequested();
        followerToken.ThrowIfCancellationRequested();
        Boss* boss = FindBoss(bossGuid);
        Follower* follower = FindFollower(followerGuid);
        if (!boss || !follower) throw Engine::OperationCanceledException();
        // Both ends are fixed before the wind-up: the ball flies between these points even if
        // either character moves meanwhile.
        const Vector3 from = follower->GetElectricSendXform();
        const Vector3 to = boss->GetNextReceiverXform();
        // Counted once its ball has left: the follower may die during the flight.
        const int32_t amount = follower->ElectricChargeAmount;
        follower->SupplyStatus = Follower::ElectricSupplyStatus::Started;
        follower->StartElectricSupply();

        {
            // The wind-up listens to the follower's token and the flight below to the boss's. A
            // follower cancelled during the 0.7 s delivers nothing, one cancelled later still
            // delivers, and a cancelled boss token takes effect at the flight's frame waits.
            auto windUp = EnemySkill::Wait(kWindUp, followerToken);
            co_await windUp;
        }
        boss = FindBoss(bossGuid);
        follower = FindFollower(followerGuid);
        if (!boss || !follower) throw Engine::OperationCanceledException();
        follower->PlayOneShotPan(static_cast<SoundID>(kSeCharge), 1.0f);
        EnemySkill::CreateEffect(*world, kSendPower, from);
        // The effect is placed by its offset from the owner, hence the subtraction: a send point
        // at height 3 on a follower at height 1 gives 2.
        sendGlow = EnemySkill::CreateAttachedEffect(*world, kOnCharging, *follower, from - follower->position());
        receiveGlow = EnemySkill::CreateAttachedEffect(*world, kOnCharging, *boss, to - boss->position());
        Log("雷神：Enemy_Raijin_Minion:Supply: Moving Electric ball");
        ball = EnemySkill::CreateEffect(*world, kPowerBall, from);

        // A bow out to the side, two thirds of the way along.
        const Vector3 side = Vector3::Cross((to - from).normalized(), Vector3(1.0f, 0.0f, 0.0f)).normalized();
        // From (0, 0, 0) to (0, 0, 9) the side is (0, 1, 0) and the middle point (0, 3, 6). The
        // side comes from a cross product with the X axis, so it stands at right angles to the
        // flight.
        const std::array<Vector3, 3> points{from, from + (to - from) * (2.0f / 3.0f) + side * 3.0f, to};
        // The middle point is due at 0.5 s, so the ball covers two thirds of the way in the first
        // half of the flight and the last third in the second.
        const std::array<float, 3> times{0.0f, 0.5f * kFlightTime, kFlightTime};
        HermiteCurve path;
        path.InitializeNatural(points, times);
        for (float t = 0.0f; t < kFlightTime;) {
            auto frame = EnemySkill::WaitFrames(1, bossToken);
            co_await frame;
            t += Engine::Time::deltaTime();
            if (ball) ball->SetPosition(path.Evaluate(t));
        }
        Log("雷神：Enemy_Raijin_Minion:Supply: Supplying Electricity");
        EnemySkill::CreateEffect(*world, kReceivePower, to);
        result = amount;
        // SupplyAndThunder's ending looks for this status to choose between the follower's own
        // timer and the short retry.
        if (Follower* f = FindFollower(followerGuid)) f->SupplyStatus = Follower::ElectricSupplyStatus::Succeed;
        Log("雷神：Enemy_Raijin_Minion:Supply End");
    } catch (const Engine::OperationCanceledException&) {
        Log("雷神：Enemy_Raijin_Minion:Supply Cancelled");
        // The cancel stops here and becomes a plain 0, so the group's WhenAll still gathers what
        // the other followers deliver.
        if (Follower* f = FindFollower(followerGuid)) f->SupplyStatus = Follower::ElectricSupplyStatus::Canceled;
        result = 0;
    } catch (const std::exception& e) {
        Engine::Debug::LogError(fmt::format("雷神：Unhandled exception: {}, Message: {}, Stack Trace below: \n{}", typeid(e).name(), e.what(), ""));
        ending();
        throw;
    }
    ending();
    co_return result;
}

// The thunderbolt on the current player character. Ends at once when another thunder holds the
// lock; only the lock it took is freed.
Engine::Task<void> Thunder(Engine::World* world, Engine::Guid bossGuid, CancellationToken token, Engine::Guid obstacleGuid) {
    Boss* boss = FindBoss(bossGuid);
    if (!boss) co_return;
    const uint32_t lock = boss->TryLockThunder();
    // Returns before the ending exists, so neither the holder's lock nor its pause is touched, and
    // the boss's ThunderState keeps its value.
    if (lock == 0) {
        Log("雷神：Enemy_Raijin:Thunder is LOCKED");
        co_return;
    }
    EnemyManager* enemies = EnemySkill::Enemies(*world);
    auto* players = world->Find<Network::Ports::IPlayerManager>();
    PlayerManager* playerManager = PlayerManager::Instance();
    // These tell the ending what to undo: paused is set once the pauses have begun, pauseStopped
    // once StopActiveSkillPause has been called, so that the ending does not call it again.
    bool paused = false, pauseStopped = false, cancelled = false;
    Effect* thunderBall = nullptr;
    const float toneTime = ToneTime(*world);
    auto ending = [&] {
        if (Boss* b = FindBoss(bossGuid)) {
            b->EndThunder();
            b->UnLockThunder(lock);
        }
        EnemySkill::StopEffect(*world, thunderBall);
        // A thunder that ended before its own pauses skips this block, which would otherwise
        // release players that something else had paused.
        if (paused) {
            if (!pauseStopped && enemies) enemies->StopActiveSkillPause();
            if (playerManager) playerManager->UnPausedAll();
            if (enemies) enemies->ExitActiveSkillPause();
        }
        Log("雷神：Enemy_Raijin:Thunder finally");
    };
    try {
        Log("雷神：Enemy_Raijin:Thunder Start");
        token.ThrowIfCancellationRequested();
        if (boss->IsSystemPaused()) {
            // The condition also holds once the boss is gone, so the wait ends then instead of
            // running to its limit; the check after the waits turns that into a cancel.
            auto w = EnemySkill::WaitUntil([bossGuid] { const Boss* b = FindBoss(bossGuid); return !b || !b->IsSystemPaused(); },
                                              kThunderSystemPauseLimit, token);
            co_await w;
        }
        boss = FindBoss(bossGuid);
        if (boss && !boss->IsAbleToAttack()) {
            auto w = EnemySkill::WaitUntil([bossGuid] { const Boss* b = FindBoss(bossGuid); return !b || b->IsAbleToAttack(); },
                                              kThunderAbleToAttackLimit, token);
            co_await w;
        }
        if (!FindBoss(bossGuid)) throw Engine::OperationCanceledException();

        Network::Ports::IPlayer* player = players ? players->myPlayerController() : nullptr;
        if (player && !player->IsState(ObjectState::Wait)) player->StateChange(ObjectState::Wait);
        if (playerManager) playerManager->PausedAll();
        if (enemies) enemies->StartActiveSkillPause();
        paused = true;
        pauseStopped = false;
        {
            auto w = EnemySkill::Wait(toneTime, token);
            co_await w;
        }
        EnemySkill::ShakeGameCamera(*world, EnemySkill::GroundShake(0.3f, 0.3f, 0.01f, 0.0f));
        {
            auto w = EnemySkill::Wait(0.3, token);
            co_await w;
        }
        // A pointer from before a co_await may be stale, so the boss is looked up again after a
        // wait before it is used.
        boss = FindBoss(bossGuid);
        if (!boss) throw Engine::OperationCanceledException();
        boss->StartThunder();
        boss->PlayOneShot(static_cast<SoundID>(kSeBolt));
        {
            auto w = EnemySkill::Wait(0.42, token);
            co_await w;
        }
        boss = FindBoss(bossGuid);
        if (!boss) throw Engine::OperationCanceledException();
        const Vector3 base = boss->GetRootXform();
        // The ball rises 2.9 straight up, from 2.6 to 5.5 above the boss's root, at a fixed 1.6
        // along Z.
        const Vector3 start = base + Vector3(0.0f, 2.6f, 1.6f);
        const Vector3 end = base + Vector3(0.0f, 5.5f, 1.6f);
        thunderBall = EnemySkill::CreateEffect(*world, kThunderBall, start);
        PdController rise;
        rise.Init(start, Vector3(), 1.1f, 0.35f);
        Vector3 at = start;
        // Ends when the motion has settled or after 0.7 s, tested after the move: with frames of
        // 0.25 s the third step brings t to 0.75 and ends it. The flash and the cloud then appear
        // at the point actually reached, not at the intended end.
        for (float t = 0.0f;;) {
            auto frame = EnemySkill::WaitFrames(1, token);
            co_await frame;
            const float dt = Engine::Time::deltaTime();
            at = rise.Update(dt, 100.0f, end);
            if (thunderBall) thunderBall->SetPosition(at);
            t += dt;
            if (rise.IsConverged(0.00001f) || t >= kBallRiseLimit) break;
        }
        EnemySkill::CreateEffect(*world, kThunderFlash, at);
        {
            auto w = EnemySkill::Wait(0.1, token);
            co_await w;
        }
        if (thunderBall) thunderBall->Stop();
        EnemySkill::CreateEffect(*world, kThunderCloud, at);
        boss = FindBoss(bossGuid);
        if (!boss) throw Engine::OperationCanceledException();
        if (const float delay = boss->ThunderDelayTimeInSec(); delay > 0.0f) {
            auto w = EnemySkill::Wait(delay, token);
            co_await w;
        }

        player = players ? players->myPlayerController() : nullptr;
        boss = FindBoss(bossGuid);
        if (!boss) throw Engine::OperationCanceledException();
        // Read after the delay, so the bolt falls where the character stands now and not where it
        // stood when the thunder began. Without a player character it falls on the boss's own
        // position.
        const Vector3 target = player ? player->position() : boss->position();
        Log("雷神：Enemy_Raijin:Thunder: Performing Thunder");
        EnemySkill::CreateEffect(*world, kBoltA, target);
        EnemySkill::CreateEffect(*world, kBoltB, target);
        EnemySkill::ShakeGameCamera(*world, EnemySkill::GroundShake(1.0f, 0.5f, 0.01f, 0.0f));
        {
            auto w = EnemySkill::WaitFrames(2, token);
            co_await w;
        }
        boss = FindBoss(bossGuid);
        if (!boss) throw Engine::OperationCanceledException();
        Log("雷神：Enemy_Raijin:Thunder: Damage and Putting Obstacle");
        boss->PlayOneShot(static_cast<SoundID>(kSeBoltHit));
        // One client alone lowers the deck HP; if each did, a single bolt would be counted once
        // for every client in the room.
        if (IsMyTurn(*world)) {
            AppNetworkManager::Of(*world).DecrementDeckHp(boss->TotalAttackPower(), static_cast<int32_t>(boss->attributeID), 0, false);
        }
        // Where the bolt strikes is where the turn player's character stood as it struck there:
        // the other clients, whose thunder runs at the pace the turn player's messages came in,
        // take the obstacle from the room's creation, as the turn player placed it.
        if (boss->ThunderEnemyObstacleTableID != 0 && IsMyTurn(*world)) {
            EntryObstacleOfTurn(*boss, boss->ThunderEnemyObstacleTableID, obstacleGuid, target, Vector3());
        }
        // Stopped before the last tone wait, so the background has time to return while the
        // players stay paused; the ending releases them.
        if (enemies) enemies->StopActiveSkillPause();
        pauseStopped = true;
        {
            auto w = EnemySkill::Wait(toneTime, token);
            co_await w;
        }
        // Only the turn player's boss is changed here: the calling routine's ending reads both
        // values and sends them to the others with its finish command.
        if (IsMyTurn(*world)) {
            if (Boss* b = FindBoss(bossGuid)) {
                b->SetUpdateState(static_cast<int32_t>(Boss::UpdateState::Normal));
                b->ThunderState = Boss::ThunderExecuteState::Succeed;
            }
        }
        Log("雷神：Enemy_Raijin:Thunder End");
    } catch (const Engine::OperationCanceledException&) {
        // Cancel and time-out are absorbed here, so the caller's co_await returns normally and the
        // outcome shows only in the boss's ThunderState.
        cancelled = true;
    } catch (const Engine::TimeoutException&) {
        cancelled = true;
    } catch (...) {
        ending();
        throw;
    }
    if (cancelled) {
        // The gauge stays full: the thunder is stocked and fires again later on its own.
        if (IsMyTurn(*world)) {
            if (Boss* b = FindBoss(bossGuid)) {
                b->SetUpdateState(static_cast<int32_t>(Boss::UpdateState::ThunderStocked));
                b->ThunderState = Boss::ThunderExecuteState::Canceled;
            }
        }
        Log("雷神：Enemy_Raijin:Thunder Cancelled");
    }
    ending();
}

// One supply of every follower of the group that may attack, then the thunder when the gauge is
// full. The turn player's Supply command must come back through the room before the gauge is
// read, so every client strikes on the same gauge.
Engine::Task<void> SupplyAndThunder(Engine::World* world, Engine::Guid bossGuid, CancellationToken token, uint32_t group,
                                    Engine::Guid obstacleGuid) {
    Boss* boss = FindBoss(bossGuid);
    if (!boss) co_return;
    boss->CheckAndSyncState(Boss::UpdateState::Normal, group);
    Log("雷神：Enemy_Raijin:SUPPLY And THUNDER Start");
    // The followers of the group as the routine began: the ending walks the same list.
    const auto members = boss->GetFollowers(group);
    if (!members) co_return;
    std::vector<Engine::Guid> followers;
    // Guids are kept, not pointers, because followers may be destroyed while the routine waits.
    for (const Follower* f : *members) followers.push_back(f->guid());
    // The cycle's commands wait on this run: its Supply until the electricity is in, its finish
    // until it has ended.
    const uint32_t run = boss->BeginRoutine(group);
    // Order matters: the run is closed first, each status is read before it is reset, and the
    // finish command goes out last with the state that Thunder left on the boss.
    auto ending = [&] {
        if (Boss* b = FindBoss(bossGuid)) b->EndRoutine(run);
        bool anySucceeded = false;
        float timer = 0.0f;
        for (const Engine::Guid& g : followers) {
            Follower* f = FindFollower(g);
            if (!f || f->isDestroying()) continue;
            anySucceeded = anySucceeded || f->SupplyStatus == Follower::ElectricSupplyStatus::Succeed;
            // The last follower in the list that is still there gives the timer. If none
            // succeeded, 1/30 s is sent in its place.
            timer = f->ElectricChargeTimer;
            // The cycle is over on this client: its followers stand ready again here, as the
            // finish command would have them, also when the boss dies before that command is
            // applied (a dead boss drops its commands, and a status left behind on one client
            // only would part the clients).
            f->SupplyStatus = Follower::ElectricSupplyStatus::NotStarted;
        }
        if (IsMyTurn(*world)) {
            const Boss* b = FindBoss(bossGuid);
            Send(*world, bossGuid, Command::FinishSupplyAndThunder, group, b ? b->CurrentElectricGauge() : 0,
                 b ? static_cast<int32_t>(b->GetUpdateState()) : 0, anySucceeded ? timer : kFailedCycleTimer,
                 b ? static_cast<int32_t>(b->ThunderState) : 0);
        }
        Log("雷神：Enemy_Raijin:SUPPLY And THUNDER finally");
    };
    try {
        if (boss->IsSystemPaused()) {
            Log("雷神：Enemy_Raijin:SUPPLY And THUNDER: Wait System Pause");
            auto w = EnemySkill::WaitUntil([bossGuid] { const Boss* b = FindBoss(bossGuid); return !b || !b->IsSystemPaused(); },
                                              kSupplySystemPauseLimit, token);
            co_await w;
        }
        std::vector<Engine::Task<int32_t>> supplies;
        for (const Engine::Guid& g : followers) {
            Follower* f = FindFollower(g);
            if (!f || f->isDestroying()) continue;
            // Attack comes before the check, as a follower is asked whether it is prepared only
            // after it has had the chance to attack. One that is not, or has no token source, is
            // left out of this cycle's sum.
            if (f->IsAbleToAttack()) f->Attack();
            if (!f->IsPreparedSupplyElectricity() || !f->ActiveAttackCancellationTokenSource) continue;
            const CancellationToken followerToken = f->ActiveAttackCancellationTokenSource->Token();
            supplies.push_back(Supply(world, bossGuid, token, g, followerToken));
        }
        int32_t sum = 0;
        if (!supplies.empty()) {
            Engine::Task<std::vector<int32_t>> all = Engine::WhenAll(supplies);
            const std::vector<int32_t> amounts = co_await all;
            // Added in 64 bits and capped at the largest int32_t: 2147483000 + 1000 gives
            // 2147483647 instead of overflowing.
            for (const int32_t a : amounts) sum = static_cast<int32_t>(std::min<int64_t>(int64_t{sum} + a, std::numeric_limits<int32_t>::max()));
        }
        // Supplies absorb a cancelled boss token and return 0, so it has to be tested here, or a
        // cancelled cycle would go on to send its sum.
        token.ThrowIfCancellationRequested();
        // Says that this client's electricity is in, which the Supply command waits for; this must
        // come before the wait for that command below.
        if (Boss* b = FindBoss(bossGuid)) b->AwaitSupplyOf(run);
        if (IsMyTurn(*world)) {
            Send(*world, bossGuid, Command::Supply, group, sum, 0, 0.0f, 0);
            auto w = EnemySkill::WaitFrames(1, token);
            co_await w;
        }
        boss = FindBoss(bossGuid);
        // The turn player takes the same path and waits for its own command, though it knows the
        // sum already.
        if (boss && !boss->IsReceivedElectricityFrom(group)) {
            Log("雷神：Networkコマンド：Supply を受け取るまで待機します。");
            auto w = EnemySkill::WaitUntil([bossGuid, group] { const Boss* b = FindBoss(bossGuid); return !b || b->IsReceivedElectricityFrom(group); },
                                              kSupplyCommandLimit, token);
            co_await w;
        }
        boss = FindBoss(bossGuid);
        if (boss && boss->IsFullElectricity()) {
            boss->PlayOneShot(static_cast<SoundID>(kSeGaugeFull));
            Engine::Task<void> strike = Thunder(world, bossGuid, token, obstacleGuid);
            co_await strike;
        }
        Log("雷神：Enemy_Raijin:SUPPLY And THUNDER End Successfully");
    } catch (const Engine::OperationCanceledException&) {
        Log("雷神：Enemy_Raijin:SUPPLY And THUNDER Cancelled");
    } catch (const Engine::TimeoutException&) {
        Log("雷神：Enemy_Raijin:SUPPLY And THUNDER Timeout");
    } catch (...) {
        ending();
        throw;
    }
    ending();
}

// A stocked thunder, fired after its stock time.
Engine::Task<void> ThunderOnly(Engine::World* world, Engine::Guid bossGuid, CancellationToken token, uint32_t /*thunderSkillId*/,
                               Engine::Guid obstacleGuid) {
    Boss* boss = FindBoss(bossGuid);
    if (!boss) co_return;
    boss->CheckAndSyncState(Boss::UpdateState::ThunderStocked, 0);
    Log("雷神：Enemy_Raijin:THUNDER ONLY Start");
    // Group 0 is used because no follower group takes part; Exec hands the boss the same 0 for
    // this routine.
    const uint32_t run = boss->BeginRoutine(0);
    // Runs also when the strike was refused, so the finish command goes out then too.
    auto ending = [&] {
        if (Boss* b = FindBoss(bossGuid)) b->EndRoutine(run);
        if (IsMyTurn(*world)) {
            const Boss* b = FindBoss(bossGuid);
            Send(*world, bossGuid, Command::FinishThunderOnly, 0, b ? b->CurrentElectricGauge() : 0,
                 b ? static_cast<int32_t>(b->GetUpdateState()) : 0, 0.0f, b ? static_cast<int32_t>(b->ThunderState) : 0);
        }
        Log("雷神：Enemy_Raijin:THUNDER ONLY finally");
    };
    try {
        // Both refusals only log a warning. Thunder would itself leave on a held lock, but it does
        // not look at the gauge.
        if (!boss->IsFullElectricity()) {
            Engine::Debug::LogWarning("雷神：ThunderOnly: 雷神の電力ゲージがMaxではありません。処理を中止します。");
        } else if (boss->IsThunderLocked()) {
            Engine::Debug::LogWarning("雷神：ThunderOnly: Thunderが既にLockされていて実行できません。");
        } else {
            Engine::Task<void> strike = Thunder(world, bossGuid, token, obstacleGuid);
            co_await strike;
            Log("雷神：Enemy_Raijin:THUNDER ONLY End Successfully");
        }
    } catch (...) {
        // Thunder absorbs cancel and time-out itself, so what arrives from it here is another
        // failure, passed on after the ending to be reported under the routine's failure text.
        ending();
        throw;
    }
    ending();
}

using RoutineStart = Engine::Task<void> (*)(Engine::World*, Engine::Guid, CancellationToken, uint32_t, Engine::Guid);
struct RoutineLine {
    const char* name;
    RoutineStart start;
    // What a failure of the routine is reported under.
    const char* failure;
};
// The closed table of routines a message may name.
const RoutineLine kRoutines[] = {{Self::NameOfSupplyAndThunder, &SupplyAndThunder, "雷神：SupplyAndThunder: "},
                                 {Self::NameOfThunderOnly, &ThunderOnly, "雷神：ThunderOnly: "}};

// Empty parts are kept: "a,,b" gives three parts, the middle one empty, so there is one part more
// than there are commas. The parts are views into the text, which must outlive them.
std::vector<std::string_view> SplitAtComma(std::string_view text) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

}  // namespace

// Expects a routine name, the boss's Guid and the obstacle's Guid. A wrong count, an unknown name
// or a missing boss is logged and starts nothing, while a bad obstacle Guid still lets the routine
// run.
void ActuateEnemySkillElectricSupplyAndThunder::Exec(Engine::World& world, const ActuateSkillParam& content) {
    const std::string text = content.guidString.value_or("");
    const std::vector<std::string_view> parts = SplitAtComma(text);
    if (parts.size() != 3) {
        Engine::Debug::LogError("雷神：パラメーターの数が合っていません。処理をキャンセルします。");
        return;
    }
    const RoutineLine* routine = nullptr;
    for (const RoutineLine& line : kRoutines) {
        if (parts[0] == line.name) routine = &line;
    }
    if (!routine) {
        Engine::Debug::LogError("雷神：ActuateEnemySkillElectricSupplyAndThunder：指定名の関数が存在しません。処理を中止します。");
        return;
    }
    Engine::Guid bossGuid, obstacleGuid;
    Boss* boss = Engine::Guid::TryParse(parts[1], bossGuid) ? FindBoss(bossGuid) : nullptr;
    if (!boss) {
        Engine::Debug::LogError(fmt::format("雷神：ActuateEnemySkillElectricSupplyAndThunder：雷神インスタンスが見つかりません。処理を中止します。Guid:{}", parts[1]));
        return;
    }
    // The obstacle's Guid comes from a peer too: one that does not parse gives no obstacle.
    if (!Engine::Guid::TryParse(parts[2], obstacleGuid)) obstacleGuid = Engine::Guid::Empty();
    // In the order the turn player sent it among its commands, once the boss here is in play.
    const uint32_t group = routine->start == &SupplyAndThunder ? content.skillTableID : 0;
    // The closure may be held and run after Exec has returned, so it copies the Guids and the id
    // it needs; routine points into the static table and stays valid, and no view into the local
    // text is captured. For SupplyAndThunder the skill id is also the group.
    boss->StartOrHoldRoutine(group, [world = &world, bossGuid, routine, skillTableID = content.skillTableID, obstacleGuid](const CancellationToken& token) {
        const Engine::Task<void> task = routine->start(world, bossGuid, token, skillTableID, obstacleGuid);
        // Nothing awaits the routine: the task is left to Forget, with the text that a failure is
        // reported under.
        EnemySkill::Forget(task, routine->failure);
    });
}

}  // namespace Ovani::Battle
