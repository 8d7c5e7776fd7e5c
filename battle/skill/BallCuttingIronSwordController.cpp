/*
 * Runs the special shot in three steps: InitMove jumps the ball to the wall and puts up the
 * effects and the dark screen, InitWait arms a timer that fires the sword bullet, and
 * ReturnNormalBall arms a second one that ends the special ball. InitMove has to come first,
 * because it sets the muzzlePosition and reflectionAngles that the later steps read. landingTimer
 * keeps the wait from being armed twice, and ownGuard_ lets only a use that took the guard give it
 * back, also when Release cuts the move short.
 */
#include "battle/skill/BallCuttingIronSwordController.h"

#include <cmath>

#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/actuator/SkillIds.h"
#include "battle/field/BallManager.h"
#include "battle/field/ObjectManager.h"
#include "battle/ports/PlayLifeStopPorts.h"
#include "battle/ports/PlayerFlowPorts.h"
#include "battle/ports/SpecialBallAimPorts.h"
#include "battle/ports/StageEventPorts.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/CharacterPorts.h"

namespace Ovani {

using Engine::Vector3;
namespace Ports = Network::Ports;

namespace {
constexpr auto kPlay = static_cast<GameStateID>(7);
constexpr float kRad2Deg = 57.29578f;
constexpr float kCastDistance = 100.0f;

// Yaw in degrees, measured from +z towards +x, hence x as the first argument: (1, 0, 0) gives 90
// and (0, 0, 1) gives 0.
float YawOf(const Vector3& v) { return std::atan2(v.x, v.z) * kRad2Deg; }
}  // namespace

// A shot angle of 30 gives a yaw of 150; with no aim in the world the angle counts as 0 and the
// yaw is 180.
Vector3 BallCuttingIronSwordController::BodyAngles() const {
    const auto* aim = sceneObject()->world().Find<BattlePorts::ISpecialBallAim>();
    return Vector3(0.0f, 180.0f - (aim ? aim->ShotAngle() : 0.0f), 0.0f);
}

void BallCuttingIronSwordController::Awake() {
    SpecialBallController::Awake();
    // The ball hands over by its own timers, not when its skill time runs out.
    isReturnBall = true;
}

void BallCuttingIronSwordController::Initialize() {
    SpecialBallController::Initialize();
    isReturnBall = true;
    IsShowBall = false;
    ownGuard_ = false;
    StopLandingTimer();
}

void BallCuttingIronSwordController::InitResource() {
    SpecialBallController::InitResource();
    // Registration set the skill time afresh; the clock must still leave the hand-over to us.
    isReturnBall = true;
    skillClock.isReturnBall = true;
}

void BallCuttingIronSwordController::StopLandingTimer() {
    if (!landingTimer) return;
    if (auto* director = GameManager()) director->StopTimer(landingTimer);
    // InitWait refuses to arm while this handle is set, so it has to be emptied before the ball's
    // next use.
    landingTimer = nullptr;
}

void BallCuttingIronSwordController::InitMove() {
    SpecialBallController::InitMove();
    if (!IsSpecialShotPerformance()) return;
    IsShowBall = true;
    controlInvalidTimer = 2.0f;
    LeapToWall();
    auto* players = sceneObject()->world().Find<Ports::IPlayerManager>();
    const Ports::IPlayer* player = players ? players->myPlayerController() : nullptr;
    // One unit ahead of the player on z, or (0, 0, 1) without a player. The lightning, the
    // explosion, the enemy marks and the later bullet all start from here, so it is set before any
    // of them.
    muzzlePosition = (player ? player->position() : Vector3()) + Vector3(0.0f, 0.0f, 1.0f);
    ObjectManager* registry = objectManager();
    Engine::Transform* root = registry && registry->ballRootTransform.get() ? registry->ballRootTransform->transform() : nullptr;
    const Vector3 body = BodyAngles();
    // A null `at` leaves the resource where it was created; the flash uses that, since
    // UpdateObject moves it to the camera each frame.
    auto place = [&](Engine::Ref<BulletResourceBaseController>& slot, int32_t index, const Vector3* at) {
        slot = InstantiateResource(ResourceID, index, root);
        if (BulletResourceBaseController* r = slot.get(); r && at) {
            r->transform()->set_position(*at);
            r->transform()->set_eulerAngles(body);
        }
    };
    place(lightningResource, 1, &muzzlePosition);
    place(flashResource, 2, nullptr);
    place(explosionResource, 3, &muzzlePosition);
    MarkEnemiesOnLine();
    PlayOneShotPan(kSlash, 1.0f);
    HideTrails();
    StartScreenGuard();
    ShakeCamera(false, cameraShakeNormal);
}

void BallCuttingIronSwordController::LeapToWall() {
    const Vector3 heading = forward();
    const std::vector<Engine::RaycastHit> walls = GetRaycastHitWallList(position(), kCastDistance);
    if (walls.empty()) {
        // No wall on the line: the ball stays where it is, heading as it was.
        reflectionAngles = Vector3(0.0f, YawOf(heading), 0.0f);
        return;
    }
    const Engine::RaycastHit& hit = walls.front();
    set_position(hit.point);
    // The yaw the ball leaves the wall with. A heading of (1, 0, 1) against a normal of (-1, 0, 0)
    // reflects to (-1, 0, 1), a yaw of -45.
    Vector3 r = Vector3::Reflect(heading, hit.normal);
    r.y = 0.0f;
    reflectionAngles = Vector3(0.0f, YawOf(r), 0.0f);
}

// Needs muzzlePosition, so InitMove calls it after setting that. The marks go into
// hitResourceList, through which ClearResources finds them again.
void BallCuttingIronSwordController::MarkEnemiesOnLine() {
    ObjectManager* registry = objectManager();
    Engine::Transform* root = registry && registry->ballRootTransform.get() ? registry->ballRootTransform->transform() : nullptr;
    const auto hits = GetBoxCastHitEnemyList(muzzlePosition, Vector3::one() * boxCastHalfRate, kCastDistance);
    for (const Engine::RaycastHit& hit : hits) {
        // The collider may sit on a child object, so the enemy is looked up through its parents.
        const ObjectBaseController* enemy = hit.collider ? hit.collider->GetComponentInParent<ObjectBaseController>(true) : nullptr;
        if (!enemy) continue;
        const Engine::Bounds& bounds = enemy->meshBounds;
        BulletResourceBaseController* r = InstantiateResource(ResourceID, 4, root);
        if (!r) continue;
        // Placed at half the enemy's height and scaled by its width: bounds of 4 wide and 6 high
        // put the mark at y 3 with a scale of 2.
        r->transform()->set_position(Vector3(hit.point.x, bounds.size().y * 0.5f, hit.point.z));
        r->transform()->set_localScale(Vector3::one() * (bounds.size().x * hitScaleRate));
        hitResourceList.emplace_back(r);
    }
}

// Sets the rotation after the base update, so it overrides any turn made there: the shot's facing
// until InitMove shows the ball, the reflected heading from then on.
void BallCuttingIronSwordController::UpdateObject(float deltaTime) {
    SpecialBallController::UpdateObject(deltaTime);
    if (!IsShowBall) {
        transform()->set_eulerAngles(BodyAngles());
        return;
    }
    transform()->set_eulerAngles(reflectionAngles);
    BulletResourceBaseController* flash = flashResource.get();
    if (!flash) return;
    const auto* aim = sceneObject()->world().Find<BattlePorts::ISpecialBallAim>();
    const auto camera = aim ? aim->EventCameraPose() : std::nullopt;
    // The offset is added in world axes, not turned with the camera: a camera at y 20 puts the
    // flash at y 12. Without an event camera the flash goes to the origin.
    flash->transform()->set_position(camera ? camera->position + flashOffsetPosition : Vector3());
    flash->transform()->set_eulerAngles(camera ? camera->eulerAngles : Vector3());
}

void BallCuttingIronSwordController::InitWait() {
    SpecialBallController::InitWait();
    const auto* director = GameManager();
    // The callback leaves landingTimer set, so entering the wait again in the same use fires no
    // second sword; Initialize and Release empty it.
    if (!director || director->CurrentGameState() != kPlay || landingTimer) return;
    landingTimer = TimeUtility::SetTimer(
        landingDuration, nullptr, nullptr,
        [this] {
            if (BulletManager* bullets = BulletManager::Of(sceneObject()->world())) {
                // Position and angles are read when the timer fires, not when it is armed, so
                // muzzlePosition must stay unchanged until then.
                bullets->CreateBullet(static_cast<PlayerSkillID>(PlayerSkillIDs::CuttingIronSword), 0, muzzlePosition,
                                      BodyAngles(), &BulletParameter);
            }
            ReturnNormalBall();
        },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

// Only arms the timer; the base's return runs in the callback. With the default durations the
// sword comes 1 s after the wait begins and the normal ball 1 s after that.
void BallCuttingIronSwordController::ReturnNormalBall() {
    TimeUtility::SetTimer(
        disappearDuration, nullptr, nullptr,
        [this] {
            SpecialBallController::ReturnNormalBall();
            // The speed is taken afresh from the shot's power and then reduced by the wall rate,
            // so the order matters: reducing first would be overwritten here.
            if (const auto* aim = sceneObject()->world().Find<BattlePorts::ISpecialBallAim>()) speedPower = aim->ShotPower();
            if (BallManager* balls = ballManager()) ReduceSpeed(balls->wallReduceSpeedRate);
            ExitScreenGuard();
            DestorySpecialBall();
        },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void BallCuttingIronSwordController::StartScreenGuard() {
    Engine::World& world = sceneObject()->world();
    if (auto* lifeStop = world.Find<BattlePorts::IPlayLifeStop>()) lifeStop->SetPlayLifeStop(true);
    // Only the use that starts the guard takes the easy mode away (and so gives it back): a
    // second start while the guard is on would save the mode it already switched off.
    if (!IsScreenGuradedFlag && !ownGuard_) {
        ownGuard_ = true;
        if (auto* flags = world.Find<Battle::Ports::IPlayerControlFlags>()) {
            // Saved before it is switched off; the other way round ExitScreenGuard would always
            // restore false.
            isAssistMode = flags->isEasyPlayerMode();
            flags->set_isEasyPlayerMode(false);
        }
    }
    if (auto* ui = world.Find<Ports::IBattleUI>()) ui->HideSpecialShotCardGauge();
    StartScreenGuardWithParam(GameEffectLayer::SpecialShot, 0.1f, DarkLevel::High);
}

void BallCuttingIronSwordController::ExitScreenGuard() {
    // A use that started no guard has no easy mode or life stop of its own to give back.
    if (!ownGuard_) return;
    // Cleared at once, so the call from Release after a normal finish returns early and does not
    // restore the mode a second time.
    ownGuard_ = false;
    Engine::World& world = sceneObject()->world();
    if (auto* lifeStop = world.Find<BattlePorts::IPlayLifeStop>()) lifeStop->SetPlayLifeStop(false);
    if (auto* flags = world.Find<Battle::Ports::IPlayerControlFlags>()) flags->set_isEasyPlayerMode(isAssistMode);
    // Kept as the move has always looked: it darkens to High (0.2) but lightens from Middle
    // (0.5), so the field jumps from 0.2 to 0.5 and brightens from there over 0.7 s.
    ExitScreenGuardWithParam(GameEffectLayer::SpecialShot, 0.7f, DarkLevel::Middle);
}

void BallCuttingIronSwordController::ClearResources() {
    ClearResource(lightningResource);
    ClearResource(flashResource);
    ClearResource(explosionResource);
    for (auto& r : hitResourceList) ClearResource(r);
    hitResourceList.clear();
}

// May come at any point of the move. Each step copes with work already done: the guard exit
// returns without an own guard, and the timer stop returns on an empty handle.
void BallCuttingIronSwordController::Release() {
    SpecialBallController::Release();
    ClearResources();
    ExitScreenGuard();
    StopLandingTimer();
    IsShowBall = false;
}

}  // namespace Ovani
