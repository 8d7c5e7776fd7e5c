/*
 * Runs a turret group and the shots it fires. The group eases toward the player, waits until the
 * battle is in play, then keeps one volley timer pending at a time. When the timer runs out, the
 * manager is asked for one shot per turret point, and the next attack update arms the timer again.
 * A shot attacks as soon as it appears and moves along z until a hit, a bumper or the end of play
 * ends it. Both kinds give their visual back on release.
 */
#include "battle/actuator/BulletOptionController.h"

#include <algorithm>
#include <vector>

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/actuator/SkillIds.h"
#include "battle/actuator/SpecialBallBulletParts.h"
#include "battle/ports/WaveClearBulletCount.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr SoundID kTimeFinish = static_cast<SoundID>(70008);  // se_ball_time_finish
constexpr EffectID kVanish = static_cast<EffectID>(178);      // Bullet_Vanish

// A template whose visuals hang under a root of their own, which the bullet can hide.
template <class Kind>
Engine::SceneObject* WithRoot(Engine::SceneObject* o) {
    Engine::SceneObject* root = o->CreateChild("Root");
    o->AddComponent<Kind>()->rootTransform = root->transform();
    return o;
}
}  // namespace

// --- the turrets -------------------------------------------------------------------------------

Engine::SceneObject* BulletOptionParentController::BuildTemplate(Engine::Scene& scene) {
    return WithRoot<BulletOptionParentController>(BulletKindSupport::TemplateObject(scene, "BulletOptionParent"));
}

float BulletOptionParentController::ShotX(float turretX, float spread, float sideWall) {
    // The clamp comes after the spread: a turret at 5.8 with spread 0.4 and a wall at 6 fires from
    // 6, not 6.2. The wall distance must not be negative, since std::clamp needs its low bound no
    // higher than its high one.
    return std::clamp(turretX + spread, -sideWall, sideWall);
}

void BulletOptionParentController::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = SpecialBallBulletParts::MoveResourceId(*this);
    // An earlier visual goes back before its slot is overwritten, so a repeated setup does not
    // lose track of it.
    LaserVisuals::GiveBack(*this, bodyResource);
    bodyResource = InstantiateResource(ResourceID, 0, true, rootTransform.get());
}

void BulletOptionParentController::UpdateObject(float deltaTime) {
    BulletBaseController::UpdateObject(deltaTime);
    if (const auto player = SpecialBallBulletParts::PlayerPosition(sceneObject()->world())) {
        // Each update covers a share of the remaining gap, so the group slows as it nears the
        // player: at speed 3 and a step of 0.02 s it covers 6% of it. With no player position it
        // gets no step here.
        transform()->set_position(Vector3::Lerp(position(), *player, followSpeed * deltaTime));
    }
}

void BulletOptionParentController::ShowRoot(bool visible) {
    // A root that is the bullet's own object is left alone: deactivating it would switch off the
    // whole bullet and not just its visuals.
    if (Engine::Transform* root = rootTransform.get(); root && root->sceneObject() != sceneObject()) {
        root->sceneObject()->SetActive(visible);
    }
}

void BulletOptionParentController::StopVolley() {
    if (BulletCreateTimer && !BulletCreateTimer->done()) {
        if (auto* director = TimeUtility::GameManager()) director->StopTimer(BulletCreateTimer);
    }
    // Cleared even when no timer is running, as after a Fire that returned early with the flag
    // still set; this is what lets a group that appears again fire.
    BulletCreateTimer = nullptr;
    volleyPending_ = false;
}

void BulletOptionParentController::InitAppear() {
    BulletBaseController::InitAppear();
    SetFadeFlag(false);
    StopVolley();
}

void BulletOptionParentController::UpdateAppear(float deltaTime) {
    BulletBaseController::UpdateAppear(deltaTime);
    const auto* shot = sceneObject()->world().FindOptional<Network::Ports::IGameShotController>();
    // Tested before play is, so a group whose special shot has ended leaves instead of waiting for
    // play to begin.
    if (!shot || !shot->isSpecialShot()) {
        DisAppear();
        return;
    }
    if (!BulletKindSupport::InPlay(*this)) {
        // Seen with the special ball once it has grown.
        ShowRoot(SpecialBallBulletParts::CurrentBallGrown());
        return;
    }
    ShowRoot(true);
    Attack();
}

void BulletOptionParentController::UpdateAttack(float deltaTime) {
    BulletBaseController::UpdateAttack(deltaTime);
    if (BulletKindSupport::InPlay(*this)) {
        Volley();
    } else {
        DisAppear();
    }
}

// Called on every attack update in play; the flag turns all calls away from the arming of a timer
// until Fire clears it. The next interval therefore starts at the first such update after a
// volley.
void BulletOptionParentController::Volley() {
    if (volleyPending_) return;
    volleyPending_ = true;
    const float interval = SpecialBallBulletParts::MoveThousandths(*this, 2);
    BulletCreateTimer = TimeUtility::SetTimer(
        interval, nullptr, nullptr, [this] { Fire(); }, [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void BulletOptionParentController::Fire() {
    BulletResourceBaseController* body = bodyResource.get();
    // Kept as the game has it: with its visual gone the volley stays pending for good, so the
    // turret fires no more until it appears again.
    if (!body) return;
    // Cleared before the checks below, so missing turret points or a missing manager cost only
    // this volley: the next attack update in play can arm another.
    volleyPending_ = false;
    BulletCreateTimer = nullptr;
    Engine::SceneObject* points = body->RootParticleSystemObject();
    BulletManager* manager = BulletManager::Of(sceneObject()->world());
    if (!points || !manager) return;
    const BulletCreateParam param = BulletParameter.value_or(BulletCreateParam());
    // The spread is each client's own draw: only the turn player's shots are made, and the room
    // brings them to the others.
    Engine::Random& local = Engine::LocalRandom::Current();
    Engine::Transform* turrets = points->transform();
    for (int i = 0; i < turrets->childCount(); ++i) {
        const Vector3 at = turrets->GetChild(i)->position();
        // Each turret draws its own spread, and only x changes: with a range of 0.5, a turret at x
        // = 2 fires from between 1.5 and 2.5.
        const float x = ShotX(at.x, local.Range(-bulletOrbitWidthRange, bulletOrbitWidthRange), sideWallDistance);
        manager->CreateBullet(PlayerSkillID(PlayerSkillIDs::Option), kShotIndex, Vector3(x, at.y, at.z), Vector3(), &param);
    }
}

void BulletOptionParentController::OnUpdateTeamSkill(float deltaTime) {
    BulletBaseController::OnUpdateTeamSkill(deltaTime);
    ShowRoot(false);
}

void BulletOptionParentController::OnUpdateBallReturn(float deltaTime) {
    BulletBaseController::OnUpdateBallReturn(deltaTime);
    ShowRoot(false);
}

void BulletOptionParentController::Release() {
    BulletBaseController::Release();
    // The timer's callback holds a plain pointer to this bullet, so a pending volley must not
    // outlast its release.
    StopVolley();
    // Undoes the hiding done during a team skill or ball return, so the root does not stay
    // inactive after this life.
    ShowRoot(true);
    LaserVisuals::GiveBack(*this, bodyResource);
}

// --- a shot ------------------------------------------------------------------------------------

Engine::SceneObject* BulletOptionChildController::BuildTemplate(Engine::Scene& scene) {
    return WithRoot<BulletOptionChildController>(BulletKindSupport::TemplateObject(scene, "BulletOptionChild", true, 0.3f));
}

void BulletOptionChildController::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = SpecialBallBulletParts::MoveResourceId(*this);
}

void BulletOptionChildController::InitAppear() {
    BulletBaseController::InitAppear();
    SpecialBallBulletParts::AppearAsMove(*this);
    Attack();
}

void BulletOptionChildController::InitAttack() {
    BulletBaseController::InitAttack();
    LaserVisuals::GiveBack(*this, bodyResource);
    bodyResource = InstantiateResource(ResourceID, 0, true, rootTransform.get());
    PlayOneShotPan(kAttackSound, 1.0f);
}

void BulletOptionChildController::UpdateAttack(float deltaTime) {
    BulletBaseController::UpdateAttack(deltaTime);
    // While the battle waits for its bullets before the next turn, a shot flies on to its target.
    const bool waitedFor = Battle::Ports::IsWaveClearBulletCount(sceneObject()->world());
    if (!waitedFor && !BulletKindSupport::InPlay(*this)) {
        CreateVanishEffect(kVanish, kTimeFinish);
        DisAppear();
        return;
    }
    transform()->set_position(position() + Vector3(0.0f, 0.0f, moveSpeed * deltaTime));
}

void BulletOptionChildController::HitEnemy(ObjectBaseController* enemy, const Collision& collision) {
    BulletBaseController::HitEnemy(enemy, collision);
    // The base's handling of the hit may already have ended the shot; the state test avoids ending
    // it a second time.
    if (!IsState(ObjectState::DisAppear)) DisAppear();
}

void BulletOptionChildController::HitBumperWall(const Collision& collision) {
    BulletBaseController::HitBumperWall(collision);
    if (!IsState(ObjectState::DisAppear)) DisAppear();
}

void BulletOptionChildController::Release() {
    BulletBaseController::Release();
    LaserVisuals::GiveBack(*this, bodyResource);
}

}  // namespace Ovani
