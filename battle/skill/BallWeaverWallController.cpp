/*
 * The ball is lobbed while a wall bullet is raised at the aimed spot, then bounces off that wall
 * by its own reflection rule. InitResource requests the wall and the target visual, UpdateObject
 * moves the target with the aim, and InitJump puts the wall where the target stood. From then on
 * OnCollisionEnter handles the bounces. The wall is not stored: WeaverWall looks it up at each
 * use, so callers must accept null. ReturnNormalBall and Release take the wall down, except when a
 * ball is released alive with its move still running.
 */
#include "battle/skill/BallWeaverWallController.h"

#include <algorithm>
#include <cmath>

#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/actuator/BulletWeaverWallController.h"
#include "battle/actuator/SkillIds.h"
#include "battle/field/BallManager.h"
#include "battle/field/ObjectManager.h"
#include "battle/ports/SpecialBallAimPorts.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr float kRad2Deg = 57.29578f;

// Zero counts as positive, so a normal built from this never has zero length.
float SignOf(float v) { return v < 0.0f ? -1.0f : 1.0f; }
}  // namespace

BulletWeaverWallController* BallWeaverWallController::WeaverWall() const {
    if (auto* own = OwnBullet<BulletWeaverWallController>(); own && !own->IsLeaving()) return own;
    // A ball made again while the move runs (the return shot) takes over the wall its earlier
    // ball left standing: one whose ball is no longer on the field.
    BulletManager* bullets = BulletManager::Of(sceneObject()->world());
    BallManager* balls = ballManager();
    if (!bullets || !balls) return nullptr;
    for (const auto& ref : bullets->Lists()) {
        auto* wall = dynamic_cast<BulletWeaverWallController*>(ref.get());
        if (!wall || wall->IsLeaving() || !wall->BulletParameter) continue;
        const std::string& owner = wall->BulletParameter->GuidString;
        const auto& onField = balls->Balls();
        // A wall whose recorded ball is still on the field belongs to that ball and is passed
        // over; otherwise two balls of this kind could share one wall.
        const bool ownerHere = std::any_of(onField.begin(), onField.end(),
                                           [&owner](const BallBaseController* b) { return b->guid().ToString() == owner; });
        if (!ownerHere) return wall;
    }
    return nullptr;
}

// With the default limits, a marker at (6, 0, 7) gives x = 4 and z = min(7, 4) - 2 = 2.
Vector3 BallWeaverWallController::TargetPosition(const Vector3& marker) const {
    return Vector3(std::clamp(marker.x, sideMoveLimit.lowerLimit, sideMoveLimit.upperLimit), marker.y,
                   std::min(marker.z, depthMoveLimit.upperLimit) + targetDepthOffset);
}

BallWeaverWallController::Bounce BallWeaverWallController::WallReflection(const Vector3& point, const Vector3& centre,
                                                                         const Vector3& size, Vector3 heading) {
    // The wall stands unrotated: its long faces look along z, its ends along x.
    const Vector3 d = (point - centre).normalized();
    Vector3 n(0.0f, 0.0f, SignOf(d.z));
    const Vector3 face = centre + n * (size.z * 0.5f);
    // The long face is assumed first and dropped if the point lies further from its centre than
    // half the wall's width. For a wall of size (4, 1, 0.5) at the origin, the point (1.9, 0,
    // 0.25) is 1.9 away and stays on the long face, while (2, 0, 0.1) is about 2.006 away and
    // counts as the end.
    if (size.x * 0.5f < Vector3::Distance(face, point)) {
        // Flipping x first cancels the mirroring below: at the end facing +x, the heading (0.6, 0,
        // 0.8) becomes (-0.6, 0, 0.8) and is reflected back to (0.6, 0, 0.8).
        n = Vector3(SignOf(d.x), 0.0f, 0.0f);
        // A ball already leaving across the end keeps going that way.
        if ((heading.x > 0.0f && n.x > 0.0f) || (heading.x < 0.0f && n.x < 0.0f)) heading.x = -heading.x;
    }
    Vector3 r = Vector3::Reflect(heading, n);
    // Height is dropped before normalizing, so the flat heading still has unit length.
    r.y = 0.0f;
    return Bounce{n, r.normalized()};
}

void BallWeaverWallController::InitResource() {
    SpecialBallLobController::InitResource();
    // A ball made again while the move runs finds the wall from before still standing.
    if (IsSpecialMoveActive()) return;
    ObjectManager* registry = objectManager();
    Engine::Transform* root = registry && registry->ballRootTransform.get() ? registry->ballRootTransform->transform() : nullptr;
    targetResource = InstantiateResource(ResourceID, 0, root);
    if (BulletManager* bullets = BulletManager::Of(sceneObject()->world())) {
        // The wall is created with this ball's own record, whose GuidString is what WeaverWall
        // compares when it searches for a wall left standing.
        bullets->CreateBullet(static_cast<PlayerSkillID>(PlayerSkillIDs::WeaverWall), 0, Vector3(), Vector3(), &BulletParameter);
    }
}

void BallWeaverWallController::UpdateObject(float deltaTime) {
    SpecialBallLobController::UpdateObject(deltaTime);
    BulletResourceBaseController* target = targetResource.get();
    if (!target) return;
    const BattlePorts::ISpecialBallAim* aim = Aim();
    // Without a marker the target keeps its last position.
    if (const auto marker = aim ? aim->TargetMarkerPosition() : std::nullopt) target->transform()->set_position(TargetPosition(*marker));
    target->transform()->set_localScale(Vector3::one() * (WallSize() * dispScaleRate));
}

void BallWeaverWallController::InitJump() {
    SpecialBallLobController::InitJump();
    // During the lob the position is set point by point from the second callback below, so no
    // speed is left to act beside it.
    speed = Vector3();
    StartLob(
        [this] {
            StartScreenGuard();
            if (BulletWeaverWallController* wall = WeaverWall()) {
                wall->IsAppear = true;
                wall->WallSize = WallSize();
                // Where the target stands; without its visual, where it would stand.
                const BattlePorts::ISpecialBallAim* aim = Aim();
                const auto marker = aim ? aim->TargetMarkerPosition() : std::nullopt;
                if (BulletResourceBaseController* target = targetResource.get()) {
                    wall->transform()->set_position(target->transform()->position());
                } else if (marker) {
                    wall->transform()->set_position(TargetPosition(*marker));
                }
            }
            // Cleared only after the wall has taken its position from the target.
            ClearResource(targetResource);
        },
        [this](const Vector3& point) { set_position(point); },
        [this] {
            if (BulletWeaverWallController* wall = WeaverWall()) {
                // The wall's body is enabled in the same callback that sets the ball moving, just
                // before Move.
                if (Engine::BoxCollider* body = wall->BodyCollider()) body->set_enabled(true);
            }
            ExitScreenGuard();
            Move();
        });
}

void BallWeaverWallController::OnCollisionEnter(const Collision& collision) {
    SpecialBallLobController::OnCollisionEnter(collision);
    const BulletWeaverWallController* wall = WeaverWall();
    if (!wall || collision.contacts().empty()) return;
    const Engine::Collider* other = collision.collider();
    // The base handler has already run for every collision; only contact with this wall's own body
    // gets the special bounce.
    if (!other || other != static_cast<const Engine::Collider*>(wall->BodyCollider())) return;
    IsStayWallCollision = true;
    ReflectOffWall(collision, *wall);
    PlayOneShotPan(kActivate, 1.0f);
}

void BallWeaverWallController::OnCollisionExit(const Collision& collision) {
    SpecialBallLobController::OnCollisionExit(collision);
    IsStayWallCollision = false;
}

void BallWeaverWallController::ReflectOffWall(const Collision& collision, const BulletWeaverWallController& wall) {
    const Vector3 point = collision.contacts().front().point;
    Vector3 size = BulletWeaverWallController::kBodySize;
    if (const Engine::BoxCollider* body = wall.BodyCollider()) size = body->size;
    // The body size is unscaled, so it is multiplied by the move's size: a sizeX of 1500 gives a
    // factor of 1.5.
    size = size * WallSize();
    const Bounce bounce = WallReflection(point, wall.position(), size, forward());
    // With x before z, the yaw is measured from +z: the heading (1, 0, 0) gives 90 degrees and (0,
    // 0, -1) gives 180.
    const Vector3 rotation(0.0f, std::atan2(bounce.heading.x, bounce.heading.z) * kRad2Deg, 0.0f);
    transform()->set_eulerAngles(rotation);
    EffectCreate(EffectIDs::HitWall, point, rotation, Vector3::one(), false, 0.0f, BoundSoundId());
    if (IsBuzzerBeater()) SetDead();
    BallAcceleration(this);
    if (BallManager* balls = ballManager()) ReduceRotationSpeed(balls->reduceRotationSpeedRate);
    // Sent last, after the new heading and the speed and rotation changes have been applied.
    SendBallInfo();
}

void BallWeaverWallController::OnStartTeamSkill() {
    SpecialBallLobController::OnStartTeamSkill();
    if (auto* aim = Aim()) aim->SetNormalAim();
}

void BallWeaverWallController::OnStartBulletTime() {
    SpecialBallLobController::OnStartBulletTime();
    if (auto* aim = Aim()) aim->SetNormalAim();
}

void BallWeaverWallController::LetWallFall() {
    if (BulletWeaverWallController* wall = WeaverWall()) wall->DisAppear();
}

void BallWeaverWallController::ReturnNormalBall() {
    SpecialBallLobController::ReturnNormalBall();
    // The wall falls as the timer starts and the ball is destroyed when it ends, so the ball still
    // exists when LetWallFall looks the wall up.
    TimeUtility::SetTimer(
        disappearDuration, [this] { LetWallFall(); }, nullptr, [this] { DestorySpecialBall(); },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void BallWeaverWallController::Release() {
    // Looked up before the release: the wall is this ball's child until then.
    BulletWeaverWallController* wall = WeaverWall();
    // Both conditions are read before the base release. A dead ball, or one whose move has ended,
    // takes its wall down.
    const bool keepsWall = IsSpecialMoveActive() && !IsState(ObjectState::Dead);
    SpecialBallLobController::Release();
    // A ball released in mid-lob would not reach the landing callback that leaves the screen
    // guard, so it is left here too.
    ExitScreenGuard();
    IsStayWallCollision = false;
    if (keepsWall) return;
    ClearResource(targetResource);
    if (wall) wall->DisAppear();
}

}  // namespace Ovani
