#include "battle/enemyskill/ActuateEnemySkillWindSendAndHurricane.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyObstacleEntry.h"
#include "battle/enemy/kinds/EnemyTheAeolus.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "battle/enemyskill/EnemySkillEffects.h"
#include "battle/enemyskill/EnemySkillRoutine.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/field/ObstacleObjectBase.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/ports/StageEventPorts.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Debug.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/World.h"
#include "engine/json/JsonUtility.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/Task.h"
#include "engine/math/Half.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Text.h"
#include "framework/curves/BezierCurveHigh.h"
#include "framework/curves/HermiteCurve.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {

using Boss = EnemyTheAeolusController;
using Follower = EnemyTheAeolusFollowerController;
using Actuator = ActuateEnemySkillWindSendAndHurricane;
using Engine::CancellationToken;
using Engine::Vector3;
using Network::Ports::IEffectItem;
using Network::Ports::IEffectManager;

// The wind boss borrows the thunder boss's effects (the same assets serve both): the follower's
// send burst, the charging glow, the travelling ball, the arrival at the boss, and the call,
// ready and shot of the strike.
constexpr int32_t kEffectSendPower = 88;
constexpr int32_t kEffectOnCharging = 89;
constexpr int32_t kEffectPowerBall = 90;
constexpr int32_t kEffectReceivePower = 91;
constexpr int32_t kEffectThunderCall = 92;
constexpr int32_t kEffectThunderReady = 93;
constexpr int32_t kEffectThunderShoot = 94;

constexpr float kSendWindUp = 0.5f;
constexpr float kSendTravel = 0.85f;
constexpr float kHurricaneTravel = 0.7f;
constexpr uint32_t kSkillToneBit = 2;  // the scene tone's requester bit of a skill

// The ending of a routine, run however it leaves its body. A routine whose world goes while it
// waits is destroyed with it: by then the world's newer services are gone and their slots empty,
// so the ending finds everything again through the world and touches only what is still there.
template <class Fn>
class Ending {
public:
    explicit Ending(Fn fn) : fn_(std::move(fn)) {}
    Ending(const Ending&) = delete;
    Ending& operator=(const Ending&) = delete;
    ~Ending() { fn_(); }

private:
    Fn fn_;
};

Boss* FindBoss(const Engine::Guid& guid) { return dynamic_cast<Boss*>(EnemySkill::FindEnemy(guid)); }
Follower* FindFollower(const Engine::Guid& guid) { return dynamic_cast<Follower*>(EnemySkill::FindEnemy(guid)); }
bool IsLiving(const EnemyBaseController* enemy) { return enemy && !enemy->IsState(ObjectState::Dead); }

std::string KindOf(const std::exception& e) {
    if (dynamic_cast<const Engine::TimeoutException*>(&e)) return "TimeoutException";
    if (dynamic_cast<const Engine::OperationCanceledException*>(&e)) return "OperationCanceledException";
    return "Exception";
}

// The point just in front of the battle camera, one unit below its centre, where the ball is
// carried to; a field without a camera takes a point above and behind the field's front.
Vector3 InFrontOfCamera(Engine::World& world) {
    const auto* cameras = world.Find<BattlePorts::IBattleCameras>();
    const Engine::Camera* camera = cameras ? cameras->GameCamera() : nullptr;
    if (!camera) return Vector3(0.0f, 6.0f, -12.0f);
    return camera->worldToCameraMatrix().inverse().MultiplyPoint(Vector3(0.0f, -1.0f, -(camera->nearClipPlane + 2.0f)));
}

Vector3 Rotate(const Vector3& v, float degrees, const Vector3& axis) { return Engine::Quaternion::AngleAxis(degrees, axis) * v; }

// The ball's way from its paused place to the camera, bent sideways away from the boss.
BezierCurveHigh HurricanePath(const Vector3& p0, const Vector3& p3, const Vector3& bossPosition) {
    const Vector3 n = (p3 - p0).normalized();
    const Vector3 u = Vector3(n.x, -1.0f, n.z).normalized();
    const Vector3 axis = Vector3::Cross(u, n);
    const bool front = p0.z >= bossPosition.z;
    Vector3 d = Rotate(n, front ? 90.0f : -90.0f, axis);
    // The twist is a look only: drawn from the looks' generator, never the shared one, so it may
    // differ between clients while the ball's end and the obstacle are the same on all.
    const int32_t k = Engine::PresentationRandom::Current().Range(0, 4);
    const float twist = static_cast<float>(k) * 15.0f * (front != (p0.x < bossPosition.x) ? 1.0f : -1.0f);
    d = Rotate(d, twist, n).normalized();
    Vector3 p1 = Vector3::Lerp(p0, p3, 1.0f / 3.0f) + 5.0f * d;
    Vector3 p2 = Vector3::Lerp(p0, p3, 2.0f / 3.0f) + 2.5f * d;
    p1.y = std::max(p1.y, 0.0f);
    p2.y = std::max(p2.y, 0.0f);
    const std::array<Vector3, 4> points{p0, p1, p2, p3};
    const std::array<float, 4> times{0.0f, 0.21f, 0.42f, kHurricaneTravel};
    BezierCurveHigh curve;
    curve.Initialize(points, times);
    return curve;
}

// Where the hurricane takes the ball from. The turn player's ball stops where it stands, and its
// client sends that spot, at the room's precision, as it pauses it; that spot is where the
// obstacle is built for the room. A copy of the ball replays the turn player's path some way
// behind, at the pace its samples arrive, and may not have heard of the spot yet: the others'
// flight starts from the newest spot they have heard of, a look only.
Vector3 SharedBallSpot(Engine::World& world, const BallBaseController& ball) {
    if (!AppNetworkManager::Of(world).IsMyTurn()) {
        if (const auto& samples = ball.interpolator.samples(); !samples.empty()) return samples.back().position;
    }
    return Engine::HalfRounded(ball.position());
}

// One hurricane as it runs on this client, shared by its routine and the play's end.
struct HurricaneRun {
    Engine::World* world = nullptr;
    Engine::Guid boss, obstacle;
    // The caller's lock token: the hurricane hands it back when it ends.
    uint32_t lock = 0;
    bool paused = false;
    // The gauge has been emptied for the strike: from here the hurricane happens whatever comes.
    bool committed = false;
    bool struck = false, stopped = false, ended = false;
    // Whether the stocked hurricane's routine runs it (its boss goes back to sending once struck).
    bool fromStock = false;
    Engine::Guid ball;
    Vector3 pausedAt;
    Engine::Delegate<void()> onPlayEnd;
};

std::shared_ptr<HurricaneRun> MakeRun(Engine::World* world, const Engine::Guid& boss, const Engine::Guid& obstacle, uint32_t lock,
                                      bool fromStock) {
    auto run = std::make_shared<HurricaneRun>();
    run->world = world;
    run->boss = boss;
    run->obstacle = obstacle;
    run->lock = lock;
    run->fromStock = fromStock;
    return run;
}

void ReleaseLock(HurricaneRun& run) {
    if (run.lock == 0) return;
    if (Boss* boss = FindBoss(run.boss)) boss->UnlockHurricane(run.lock);
    run.lock = 0;
}

// Whether this client settles the hurricane: the turn player's (every client alone). The others
// show it and take what it left from the room: its obstacle as the room's creation of a child,
// the gauge and update state as the boss's play-end step.
bool Settles(const HurricaneRun& run) { return !run.world || AppNetworkManager::Of(*run.world).IsMyTurn(); }

// The ball killed and the obstacle left where the ball was paused, once. On another client a
// stocked hurricane struck in play lets its boss go back to sending there and then, as on the
// turn player's; one struck as the play ends leaves that to the play-end step.
void Strike(HurricaneRun& run, bool atPlayEnd = false) {
    if (run.struck) return;
    run.struck = true;
    Engine::Debug::Log("Enemy_Fuujin:Hurricane: Killing Ball and Putting Obstacle");
    for (BallBaseController* ball : BallManager::Instance() ? BallManager::Instance()->Balls() : std::vector<BallBaseController*>{}) {
        if (ball->guid() != run.ball) continue;
        ball->KillBall();
        ball->ChangeState(ObjectState::Dead);
        // The copies die with it, before the obstacle reaches them, wherever their own hurricane is.
        if (Settles(run) && run.world && AppNetworkManager::Of(*run.world).IsMultiplay()) {
            AppNetworkManager::Of(*run.world).BallState(ball, ObjectState::Dead, false);
        }
    }
    if (!Settles(run)) {
        if (Boss* boss = FindBoss(run.boss); boss && run.fromStock && !atPlayEnd) boss->EndHurricaneOnlySuccessfully();
        Engine::Debug::Log("Enemy_Fuujin:Hurricane End");
        return;
    }
    if (Boss* boss = FindBoss(run.boss)) {
        // It stands as the ball is struck, not at its first update: a client that strikes as its
        // play ends meets the barrier after the play in that same frame.
        auto* obstacle = dynamic_cast<ObstacleObjectBaseController*>(
            EntryObstacleOfTurn(*boss, boss->HurricaneEnemyObstacleTableID, run.obstacle, run.pausedAt, Vector3()));
        if (obstacle) obstacle->StandAtOnce();
    }
    if (run.fromStock) {
        if (Boss* boss = FindBoss(run.boss)) boss->EndHurricaneOnlySuccessfully();
    }
    Engine::Debug::Log("Enemy_Fuujin:Hurricane End");
}

// What the hurricane gives back however it ends, once.
void EndRun(HurricaneRun& run) {
    if (run.ended) return;
    run.ended = true;
    Engine::World& world = *run.world;
    if (Boss* boss = FindBoss(run.boss)) boss->EndHurricane();
    if (run.paused) {
        if (auto* balls = BallManager::Instance()) balls->UnPausedAll();
        if (auto* players = PlayerManager::Instance()) players->UnPausedAll();
        if (auto* director = world.Find<Network::Ports::IBattleDirector>()) director->set_isPlay(true);
    }
    if (auto* tone = world.Find<BattlePorts::ISceneTone>()) {
        tone->ResetDarkenOrLighten3DScene();
        tone->EndLayerSelectiveEventCamera();
    }
    ReleaseLock(run);
    Engine::Debug::Log("Enemy_Fuujin:Hurricane finally");
}

// A hurricane cancelled or timed out: one not yet struck leaves its boss, while it fights on, a
// full gauge for a later hurricane of its own; one struck already (the play ended under it) is over.
void OnStopped(HurricaneRun& run) {
    if (run.struck || run.stopped) return;
    run.stopped = true;
    if (Boss* boss = FindBoss(run.boss); IsLiving(boss)) boss->StockHurricane();
    Engine::Debug::Log("Enemy_Fuujin:Hurricane Cancelled");
}

// The hurricane itself; the caller holds the lock, whose token the run carries.
Engine::Task<void> Hurricane(std::shared_ptr<HurricaneRun> run, CancellationToken token) {
    Engine::World* world = run->world;
    const Engine::Guid bossGuid = run->boss;
    Engine::Debug::Log("Enemy_Fuujin:Hurricane Start");
    Ending ending([run] {
        if (EnemyManager* enemies = EnemyManager::Of(*run->world); enemies && run->onPlayEnd) enemies->OnGameStateExitPlay -= run->onPlayEnd;
        EndRun(*run);
    });
    // The end of play cancels the routine, whose waits see it only at their next frame, while the
    // state that follows the play is compared between the clients as it begins, and each client's
    // routine stands at a frame of its own. So the hurricane ends with the play, there and then.
    // The turn player's client settles it: struck once the gauge was emptied for it, stocked
    // before; then it sends what the play left. Another client, whose routine may stand before
    // or after that point, only ends its show (its ball dies if its hurricane was under way) and
    // takes the outcome from the room: the obstacle, and the boss's play-end step.
    if (EnemyManager* enemies = EnemyManager::Of(*world)) {
        run->onPlayEnd = Engine::Delegate<void()>([weak = std::weak_ptr<HurricaneRun>(run)] {
            auto r = weak.lock();
            if (!r || r->ended) return;
            if (r->committed) Strike(*r, true);
            if (!Settles(*r)) r->stopped = true;
            else if (!r->committed) OnStopped(*r);
            EndRun(*r);
            if (Boss* boss = FindBoss(r->boss)) boss->SendPlayEnd();
        });
        enemies->OnGameStateExitPlay += run->onPlayEnd;
    }
    try {
        auto* director = world->Find<Network::Ports::IBattleDirector>();
        if (director && director->isGetSkillItem()) {
            auto pickup = EnemySkill::WaitUntil([world] {
                auto* d = world->Find<Network::Ports::IBattleDirector>();
                return !d || !d->isGetSkillItem();
            }, Actuator::kStartWaitLimitSeconds, token);
            co_await pickup;
        }
        if (Boss* boss = FindBoss(bossGuid); !boss || !boss->IsAbleToAttack()) {
            auto able = EnemySkill::WaitUntil([bossGuid] {
                Boss* b = FindBoss(bossGuid);
                return b && b->IsAbleToAttack();
            }, Actuator::kStartWaitLimitSeconds, token);
            co_await able;
        }
        token.ThrowIfCancellationRequested();

        director = world->Find<Network::Ports::IBattleDirector>();
        if (director) director->set_isPlay(false);
        if (auto* players = PlayerManager::Instance()) {
            if (auto* me = dynamic_cast<PlayerBaseController*>(players->myPlayerController())) {
                if (!me->IsState(ObjectState::Wait)) me->StateChange(ObjectState::Wait);
                // The copies of the turn character stop when they hear of it, later than its own
                // client stops it and so at another spot of its run: the turn player's client
                // gives them the spot it stopped at.
                AppNetworkManager& room = AppNetworkManager::Of(*world);
                if (room.IsMyTurn()) room.PlayerMovePosition(*me, me->position());
            }
            players->PausedAll();
        }
        if (auto* balls = BallManager::Instance()) {
            balls->PausedAll();
            // A ball carried by an obstacle (a cyclone) is let go before the wind takes it.
            if (BallBaseController* ball = balls->CurrentBallController(); ball && ball->IsManual && ball->HoldingObstacle) {
                ball->IsManual = false;
                ball->HoldingObstacle = nullptr;
            }
        }
        run->paused = true;

        if (auto* tone = world->Find<BattlePorts::ISceneTone>()) {
            tone->StartDarkenOrLighten3DScene(1.0f, Actuator::BgToneDarkFactor, Actuator::BGToneUpdateDuration, kSkillToneBit);
            tone->StartLayerSelectiveEventCamera();
        }
        auto darken = EnemySkill::Wait(Actuator::BGToneUpdateDuration, token);
        co_await darken;
        EnemySkill::ShakeGameCamera(*world, EnemySkill::GroundShake(0.3f, 0.3f, 0.01f, 1.0f));
        auto shaken = EnemySkill::Wait(0.3, token);
        co_await shaken;

        if (Boss* boss = FindBoss(bossGuid)) {
            boss->StartHurricane();
            boss->ResetWindPower();
            const Vector3 aura = boss->GetRootXform();
            EnemySkill::CreateEffect(*world, kEffectThunderCall, aura);
            EnemySkill::CreateEffect(*world, kEffectThunderReady, aura);
        }
        // The ball is held still from here to its end, so its place now is where it was paused
        // (on a copy, the newest place it has heard the turn player's ball was at).
        if (BallBaseController* ball = BallManager::Instance() ? BallManager::Instance()->CurrentBallController() : nullptr) {
            run->ball = ball->guid();
            run->pausedAt = SharedBallSpot(*world, *ball);
        }
        // From here the turn player's client strikes, at the latest as the play ends.
        run->committed = true;
        auto call = EnemySkill::Wait(0.5, token);
        co_await call;
        Engine::Debug::Log("Enemy_Fuujin:Hurricane: Performing Thunder");
        EnemySkill::CreateEffect(*world, kEffectThunderShoot, Vector3());
        auto shot = EnemySkill::Wait(0.7, token);
        co_await shot;

        EnemySkill::ShakeGameCamera(*world, EnemySkill::GroundShake(1.0f, 0.5f, 0.01f, 1.0f));
        if (auto* tone = world->Find<BattlePorts::ISceneTone>()) {
            tone->StartDarkenOrLighten3DScene(Actuator::BgToneDarkFactor, 1.0f, Actuator::BGToneUpdateDuration, kSkillToneBit);
        }

        Boss* boss = FindBoss(bossGuid);
        if (run->ball != Engine::Guid::Empty() && boss) {
            const BezierCurveHigh path = HurricanePath(run->pausedAt, InFrontOfCamera(*world), boss->position());
            float t = 0.0f;
            do {
                auto frame = EnemySkill::NextFrame(token);
                co_await frame;
                t += Engine::Time::deltaTime();
                BallManager* balls = BallManager::Instance();
                BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr;
                if (!ball || ball->guid() != run->ball) break;
                const float at = std::min(t, kHurricaneTravel);
                ball->set_position(path.Evaluate(at));
                if (const Vector3 v = path.Velocity(at); v.sqrMagnitude() > 1e-8f && ball->sceneObject()) {
                    ball->sceneObject()->transform()->set_rotation(Engine::Quaternion::LookRotation(v));
                }
            } while (t < kHurricaneTravel);
        }
        Strike(*run);
    } catch (const Engine::OperationCanceledException&) {
        OnStopped(*run);
        throw;
    } catch (const Engine::TimeoutException&) {
        OnStopped(*run);
        throw;
    }
}

// One follower's ball of wind from its send locator to the boss's next receiver.
Engine::Task<void> Send(Engine::World* world, Engine::Guid bossGuid, CancellationToken bossToken, Engine::Guid followerGuid,
                        CancellationToken followerToken) {
    Engine::Debug::Log("Enemy_Fuujin_Minion:Send Start");
    IEffectItem* sendGlow = nullptr;
    IEffectItem* receiveGlow = nullptr;
    IEffectItem* windBall = nullptr;
    Ending ending([world, followerGuid, &sendGlow, &receiveGlow, &windBall] {
        if (Follower* follower = FindFollower(followerGuid)) follower->EndWindSend();
        EnemySkill::StopEffect(*world, sendGlow);
        EnemySkill::StopEffect(*world, receiveGlow);
        EnemySkill::StopEffect(*world, windBall);
        Engine::Debug::Log("Enemy_Fuujin_Minion:Send finally");
    });
    try {
        bossToken.ThrowIfCancellationRequested();
        followerToken.ThrowIfCancellationRequested();
        Follower* follower = FindFollower(followerGuid);
        Boss* boss = FindBoss(bossGuid);
        if (!follower || !boss) throw Engine::OperationCanceledException();
        const Vector3 sendLocal = follower->locatorSend.value_or(Vector3());
        const Vector3 from = follower->GetWindSendXform();
        const int32_t receiver = boss->currentReceiverIndex;
        const Vector3 to = boss->GetNextReceiverXform();
        const Vector3 receiveLocal = boss->locatorReceives[static_cast<size_t>(std::clamp(receiver, 0, Boss::MaxReceiverCount - 1))].value_or(Vector3());
        follower->StartWindSend();

        auto windUp = EnemySkill::Wait(kSendWindUp, followerToken);
        co_await windUp;

        EnemySkill::CreateEffect(*world, kEffectSendPower, from);
        if (Follower* f = FindFollower(followerGuid)) sendGlow = EnemySkill::CreateAttachedEffect(*world, kEffectOnCharging, *f, sendLocal);
        if (Boss* b = FindBoss(bossGuid)) receiveGlow = EnemySkill::CreateAttachedEffect(*world, kEffectOnCharging, *b, receiveLocal);
        Engine::Debug::Log("Enemy_Fuujin_Minion:Send: Moving Wind ball");
        windBall = EnemySkill::CreateEffect(*world, kEffectPowerBall, from);

        // Bent three units off the straight line, through a point two thirds of the way.
        const Vector3 along = (to - from).normalized();
        const Vector3 mid = Vector3::Lerp(from, to, 2.0f / 3.0f) + 3.0f * Vector3::Cross(along, Vector3(1.0f, 0.0f, 0.0f)).normalized();
        const std::array<Vector3, 3> points{from, mid, to};
        const std::array<float, 3> times{0.0f, kSendTravel * 0.5f, kSendTravel};
        HermiteCurve path;
        path.InitializeNatural(points, times);
        // Once the ball has left only the boss's token stops it: a follower dying now still
        // delivers its wind.
        float t = 0.0f;
        do {
            auto frame = EnemySkill::NextFrame(bossToken);
            co_await frame;
            t += Engine::Time::deltaTime();
            if (windBall) windBall->SetPosition(path.Evaluate(std::min(t, kSendTravel)));
        } while (t < kSendTravel);

        Engine::Debug::Log("Enemy_Fuujin_Minion:Send: Sending Wind Power");
        EnemySkill::CreateEffect(*world, kEffectReceivePower, to);
        // Each client adds the wind to its own gauge from its own run of this routine; a send that
        // the play's end cuts on one client may have landed on another, so in a room the turn
        // player's gauge is taken by the others as the play ends (the boss's play-end step).
        if (Boss* b = FindBoss(bossGuid)) {
            const Follower* f = FindFollower(followerGuid);
            b->SendWindPower(f ? f->WindChargeAmount : 0);
        }
        Engine::Debug::Log("Enemy_Fuujin_Minion:Send End");
    } catch (const Engine::OperationCanceledException&) {
        Engine::Debug::Log("Enemy_Fuujin_Minion:Send Cancelled");
        throw;
    }
}

Engine::Task<void> SendAndHurricane(Engine::World* world, Engine::Guid bossGuid, CancellationToken token, uint32_t groupId,
                                    Engine::Guid obstacleGuid) {
    std::shared_ptr<HurricaneRun> run;
    Ending ending([bossGuid, groupId, &run] {
        // The lock goes back only when this routine took it, through the run that holds it.
        if (run) ReleaseLock(*run);
        if (Boss* boss = FindBoss(bossGuid)) boss->EndSendAndHurricane(groupId);
        Engine::Debug::Log("Enemy_Fuujin:SEND And HURRICANE finally");
    });
    try {
        if (Boss* boss = FindBoss(bossGuid)) boss->CheckAndSyncUpdateState(Boss::UpdateState::Normal);
        Engine::Debug::Log("Enemy_Fuujin:SEND And HURRICANE Start");
        std::vector<Engine::Task<void>> sends;
        if (Boss* boss = FindBoss(bossGuid)) {
            // The turn player names a group its boss knows. A client that grouped its followers
            // before they were all set up does not know it yet: it groups them again instead of
            // dropping the send, which would leave its gauge and field behind the others'.
            if (!boss->dicSkillTableIdToFollowers.Has(groupId)) boss->GroupFollowers();
            if (const auto followers = boss->GetFollowers(groupId)) {
                for (Follower* follower : *followers) {
                    if (!follower || follower->IsState(ObjectState::Dead)) continue;
                    if (follower->IsAbleToAttack()) follower->Attack();
                    if (!follower->IsPreparedSendWind() || !follower->ActiveAttackCancellationTokenSource) continue;
                    const CancellationToken followerToken = follower->ActiveAttackCancellationTokenSource->Token();
                    sends.push_back(Send(world, bossGuid, token, follower->guid(), followerToken));
                }
            }
        }
        if (!sends.empty()) {
            Engine::Task<void> all = Engine::WhenAll(sends);
            co_await all;
        }
        if (Boss* boss = FindBoss(bossGuid); boss && boss->IsFullWindPower()) {
            if (const uint32_t lock = boss->TryLockHurricane(); lock != 0) {
                run = MakeRun(world, bossGuid, obstacleGuid, lock, false);
                Engine::Task<void> hurricane = Hurricane(run, token);
                co_await hurricane;
            }
        }
        Engine::Debug::Log("Enemy_Fuujin:SEND And HURRICANE End Successfully");
    } catch (const Engine::OperationCanceledException&) {
        Engine::Debug::Log("Enemy_Fuujin:SEND And HURRICANE Cancelled");
        throw;
    } catch (const std::exception& e) {
        Engine::Debug::Log(fmt::format("Unhandled exception: {0}, Message: {1}, Stack Trace below: \n{2}", KindOf(e), e.what(), ""));
        throw;
    }
}

Engine::Task<void> HurricaneOnly(Engine::World* world, Engine::Guid bossGuid, CancellationToken token, uint32_t /*skillId*/,
                                 Engine::Guid obstacleGuid) {
    std::shared_ptr<HurricaneRun> run;
    Ending ending([&run] {
        if (run) ReleaseLock(*run);
        Engine::Debug::Log("Enemy_Fuujin:HURRICANE ONLY finally");
    });
    try {
        if (Boss* boss = FindBoss(bossGuid)) boss->CheckAndSyncUpdateState(Boss::UpdateState::HurricaneStocked);
        Engine::Debug::Log("Enemy_Fuujin:HURRICANE ONLY Start");
        Boss* boss = FindBoss(bossGuid);
        if (!boss || !boss->IsFullWindPower()) {
            Engine::Debug::Log("HurricaneOnly: 風神の風力ゲージがMaxではありません。処理を中止します。");
            co_return;
        }
        const uint32_t lock = boss->TryLockHurricane();
        if (lock == 0) {
            Engine::Debug::LogError("HurricaneOnly: Lock取得に失敗し処理を実行できませんでした。想定していない挙動なのでプログラマーにお問い合わせください。");
            co_return;
        }
        // Its boss goes back to sending as the strike is made (see Strike).
        run = MakeRun(world, bossGuid, obstacleGuid, lock, true);
        Engine::Task<void> hurricane = Hurricane(run, token);
        co_await hurricane;
        Engine::Debug::Log("Enemy_Fuujin:HURRICANE ONLY End Successfully");
    } catch (const Engine::OperationCanceledException&) {
        Engine::Debug::Log("Enemy_Fuujin:HURRICANE ONLY Cancelled");
        throw;
    }
}

using Routine = Engine::Task<void> (*)(Engine::World*, Engine::Guid, CancellationToken, uint32_t, Engine::Guid);

// The only ways in: the boss's two names.
struct RoutineLine {
    const char* name;
    Routine start;
    // What a failure of the routine is reported under.
    const char* failure;
};
const std::array<RoutineLine, 2> kRoutines{{
    {Actuator::NameOfSendAndHurricane, &SendAndHurricane, "Enemy_Fuujin:SendAndHurricane: "},
    {Actuator::NameOfHurricaneOnly, &HurricaneOnly, "Enemy_Fuujin:HurricaneOnly: "},
}};

// A message that reaches this client before its own play has begun: the turn player sends it in
// the first frames of its play, which this client enters only when it hears of it. The routine
// starts once the boss here is in play, unless its play does not begin within the limit (the
// message came after this client's play had ended, when the turn player's own routine has been
// cancelled with its play as well).
Engine::Task<void> StartInPlay(Engine::World* world, Engine::Guid bossGuid, Routine routine, uint32_t skillTableID, Engine::Guid obstacleGuid) {
    auto inPlay = Engine::WaitUntil([bossGuid] {
        Boss* b = FindBoss(bossGuid);
        return !b || b->ActiveAttackCancellationTokenSource != nullptr;
    }, {}, Actuator::kPlayStartWaitSeconds);
    try {
        co_await inPlay;
    } catch (const Engine::TimeoutException&) {
        Engine::Debug::LogWarning("Enemy_Fuujin: the boss did not enter play; the routine is not run");
        co_return;
    }
    Boss* boss = FindBoss(bossGuid);
    if (!boss || !boss->ActiveAttackCancellationTokenSource) co_return;
    Engine::Task<void> task = routine(world, bossGuid, boss->ActiveAttackCancellationTokenSource->Token(), skillTableID, obstacleGuid);
    co_await task;
}

}  // namespace

void ActuateEnemySkillWindSendAndHurricane::Exec(Engine::World& world, const ActuateSkillParam& content) {
    const std::vector<std::string> parts = Engine::Strings::Split(content.guidString.value_or(std::string()), ',');
    if (parts.size() != 3) {
        Engine::Debug::LogError("パラメーターの数が合っていません。処理をキャンセルします。");
        return;
    }
    const RoutineLine* line = nullptr;
    for (const RoutineLine& candidate : kRoutines) {
        if (parts[0] == candidate.name) line = &candidate;
    }
    if (!line) {
        Engine::Debug::LogError("風神：ハリケーン：指定名の関数が存在しません。処理を中止します。");
        return;
    }
    Engine::Guid bossGuid;
    if (!Engine::Guid::TryParse(parts[1], bossGuid)) return;
    Boss* boss = FindBoss(bossGuid);
    if (!boss) return;
    // A text that is no Guid gives the empty one, under which no obstacle is placed.
    Engine::Guid obstacleGuid;
    if (!Engine::Guid::TryParse(parts[2], obstacleGuid)) obstacleGuid = Engine::Guid::Empty();
    if (!boss->ActiveAttackCancellationTokenSource) {
        boss->AwaitPlay();
        const Engine::Task<void> later = StartInPlay(&world, bossGuid, line->start, content.skillTableID, obstacleGuid);
        EnemySkill::Forget(later, line->failure);
        return;
    }
    const CancellationToken token = boss->ActiveAttackCancellationTokenSource->Token();
    const Engine::Task<void> task = line->start(&world, bossGuid, token, content.skillTableID, obstacleGuid);
    EnemySkill::Forget(task, line->failure);
}

}  // namespace Ovani::Battle
