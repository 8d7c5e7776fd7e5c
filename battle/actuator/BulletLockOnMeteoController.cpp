/*
 * Runs one volley from pick to exit, with the target count fixed on appearing as the gate between
 * phases. InitAppear makes the meteors and stores the picked points; the first UpdateAppear sends
 * them, and BulletManager hands them back through TakeTouch into touches_. Once children and
 * touches both match the count, AimMeteo moves the marks for a while and then starts the attack,
 * whose set-up drops the meteors. When no child is left, a delayed DisAppear ends the bullet.
 * Meteors and touches are paired by index throughout.
 */
#include "battle/actuator/BulletLockOnMeteoController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletLockOn.h"
#include "battle/actuator/BulletMeteoChildController.h"
#include "battle/actuator/LaserVisuals.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyTargetChoice.h"
#include "data/master/SkillRecords.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr int32_t kMeteoIndex = 1;
}  // namespace

Engine::SceneObject* BulletLockOnMeteoController::BuildTemplate(Engine::Scene& scene) {
    // It hits nothing itself: its meteors do.
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletLockOnMeteo");
    LaserVisuals::WithKind<BulletLockOnMeteoController>(o);
    // Its meteors come down from high above the field.
    o->GetComponent<BulletLockOnMeteoController>()->fallStartPosition = Vector3(0, 15, 0);
    return o;
}

// Without a skill effect this is 0, yet the pick still counts at least one strike, so one meteor
// falls.
int32_t BulletLockOnMeteoController::MaxTargetCount() const {
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    return effect ? effect->Param1 : 0;
}

// SizeX is in thousandths: 2500 gives 2.5 on each axis, and no effect gives a scale of zero.
Vector3 BulletLockOnMeteoController::ExplosionScale() const {
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    const float s = effect ? static_cast<float>(effect->SizeX) / 1000.0f : 0.0f;
    return Vector3(s, s, s);
}

BulletParentBaseController::Children<BulletMeteoChildController>
BulletLockOnMeteoController::MeteoList() const {
    return ChildList<BulletMeteoChildController>();
}

void BulletLockOnMeteoController::InitResource() {
    BulletParentBaseController::InitResource();
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    // Replaces the ResourceID that SetUpObject copied from the record; AimMeteo later passes it to
    // each meteor.
    ResourceID = effect ? static_cast<uint32_t>(effect->ResourceId) : 0u;
}

BulletTouchTaker::Want BulletLockOnMeteoController::WantsTouch() const {
    // Once it holds its full count it declines, so the manager offers the next touch to another
    // taker.
    return IsState(ObjectState::Appear) && static_cast<int32_t>(touches_.size()) < targetCount_ ? Want::Announced : Want::None;
}

void BulletLockOnMeteoController::TakeTouch(const Vector3& position) { touches_.push_back(position); }

void BulletLockOnMeteoController::InitAppear() {
    BulletParentBaseController::InitAppear();
    // AimMeteo and DisAppear return early while their timer is set, so one left from an earlier
    // appearance would block both.
    targetingTimer_.reset();
    disappearTimer_.reset();
    touches_.clear();
    // The order is drawn on each client's own generator: only the turn player's counts, as only
    // it announces the targets, and the shared sequence stays as it was.
    BulletLockOn::TargetPick& pick = pick_;
    BulletLockOn::PickTargets(*this, MaxTargetCount(), &Engine::LocalRandom::Current(), pick);
    targetCount_ = pick.count;
    const BulletCreateParam& param = ChildParam();
    for (int32_t i = 0; i < targetCount_; ++i) CreateChild(kMeteoIndex, position(), Vector3(), param);
    announced_.clear();
    for (int32_t i = 0; i < targetCount_; ++i) {
        if (!pick.enemies.empty()) {
            // The point is fixed here; an enemy that moves afterwards is not followed.
            announced_.push_back(pick.enemies[static_cast<size_t>(i) % pick.enemies.size()]->position());
        } else {
            thread_local Battle::TargetWalls walls;
            Battle::TargetWalls::OfScene(walls);
            announced_.push_back(walls.bumperWall ? *walls.bumperWall : Vector3(0, 0, 15));
        }
    }
}

void BulletLockOnMeteoController::SetTarget() {
    // Sent from its first frame, once it is in the bullet list that hands the touches out.
    // Swapped with the list last sent, so that both keep their room for the next appearance.
    sending_.clear();
    // Emptying announced_ before the turn check makes this a single send, and lets the other
    // clients drop their own picks too.
    sending_.swap(announced_);
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    if (!room.IsMyTurn()) return;
    for (const Vector3& at : sending_) room.SendTouchInfomation(at);
}

void BulletLockOnMeteoController::UpdateAppear(float deltaTime) {
    BulletParentBaseController::UpdateAppear(deltaTime);
    if (!announced_.empty()) SetTarget();
    // The count is at least 1, so this cannot pass before a touch has arrived.
    if (ChildCount() == targetCount_ && static_cast<int32_t>(touches_.size()) == targetCount_) AimMeteo();
}

void BulletLockOnMeteoController::AimMeteo() {
    // UpdateAppear can call this on every frame while the counts match; only the first call starts
    // the timer.
    if (targetingTimer_) return;
    aimScale_ = ExplosionScale();
    targetingTimer_ = TimeUtility::SetTimer(
        targetingDuration,
        [this] {
            for (BulletMeteoChildController* meteo : MeteoList()) meteo->InitializeResource(ResourceID, false);
        },
        // Only `this` is taken, so the action fits in the function's own room.
        [this](float t) {
            const auto meteos = MeteoList();
            for (size_t i = 0; i < meteos.size() && i < touches_.size(); ++i) {
                if (Engine::Transform* mark = LaserVisuals::TransformOf(meteos[i]->TargetResource)) {
                    // At t = 0.5 a mark is halfway from the bullet to its point and at half its
                    // full scale.
                    mark->set_position(Vector3::Lerp(position(), touches_[i], t));
                    mark->set_localScale(aimScale_ * t);
                }
            }
        },
        [this] { Attack(); }, [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void BulletLockOnMeteoController::InitAttack() {
    BulletParentBaseController::InitAttack();
    FireMeteo();
}

void BulletLockOnMeteoController::FireMeteo() {
    const auto meteos = MeteoList();
    const Vector3 scale = ExplosionScale();
    for (size_t i = 0; i < meteos.size() && i < touches_.size(); ++i) {
        // The delay grows with the index: at an interval of 0.25, three meteors wait 0, 0.25 and
        // 0.5.
        meteos[i]->Fall(position() + fallStartPosition, touches_[i], scale, fallInterval * static_cast<float>(i));
    }
    touches_.clear();
}

void BulletLockOnMeteoController::UpdateAttack(float deltaTime) {
    BulletParentBaseController::UpdateAttack(deltaTime);
    if (ChildCount() == 0) DisAppear();
}

void BulletLockOnMeteoController::DisAppear() {
    // UpdateAttack asks again each frame once the children are gone, and a restarted timer would
    // never run out.
    if (disappearTimer_) return;
    disappearTimer_ = TimeUtility::SetTimer(
        disappearDuration, nullptr, nullptr, [this] { BulletParentBaseController::DisAppear(); },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

}  // namespace Ovani
