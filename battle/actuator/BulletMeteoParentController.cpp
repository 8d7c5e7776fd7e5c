/*
 * Conducts a meteor shower: it creates the meteors, rises, gathers one target point per meteor and
 * then lets them fall one after another. Taps arrive through TakeTouch() into touches_, and
 * UpdateAttack() hands them one at a time to SetTarget(), which pairs the tap at targetIndex with
 * the meteor at the same place in MeteoList(). When the last meteor is aimed, FireMeteo() releases
 * them; the parent stays until its children are gone or the final wave is cleared. Most steps run
 * inside timers, so fired_, receiving_ and the timer handles tell late callbacks what has already
 * happened.
 */
#include "battle/actuator/BulletMeteoParentController.h"

#include <algorithm>

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletMeteoChildController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/ports/MeteorScreenPorts.h"
#include "data/master/MasterDataManager.h"
#include "data/master/SkillRecords.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr int32_t kMeteoIndex = 1;
constexpr SoundID kShootSound = static_cast<SoundID>(30007);  // se_sp_meteor_shoot
constexpr SoundID kTapSound = static_cast<SoundID>(30008);    // se_sp_meteor_tap
constexpr float kLaunchHeight = 15.0f;

bool Pending(const TimeUtility::Routine& routine) { return routine && !routine->done(); }
}  // namespace

Engine::SceneObject* BulletMeteoParentController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletMeteoParent");
    return LaserVisuals::WithKind<BulletMeteoParentController>(o);
}

BulletParentBaseController::Children<BulletMeteoChildController>
BulletMeteoParentController::MeteoList() const {
    return ChildList<BulletMeteoChildController>();
}

// Both ends of each range count as inside, and the height is ignored.
bool BulletMeteoParentController::IsInRange(const Vector3& p) const {
    return p.x >= rangeSideStartPosition && p.x <= rangeSideEndPosition && p.z >= rangeDepthStartPosition &&
           p.z <= rangeDepthEndPosition;
}

// touches_ holds the aimed taps as well as the waiting ones, so its size is compared with the full
// number of meteors. With three meteors, a third tap closes reception; if SetTarget() then drops
// one as out of range, a place opens again.
BulletTouchTaker::Want BulletMeteoParentController::WantsTouch() const {
    return receiving_ && !fired_ && static_cast<int32_t>(touches_.size()) < fallCount_ ? Want::Tapped : Want::None;
}

void BulletMeteoParentController::TakeTouch(const Vector3& position) { touches_.push_back(position); }

// Without a matching record the count stays zero: no child is created, UpdateAppear() goes on at
// once since zero equals zero, and UpdateAttack() then ends the shower for lack of children.
void BulletMeteoParentController::InitResource() {
    BulletParentBaseController::InitResource();
    // The meteor ball's move: how many fall, how large they land, how often they strike hard.
    fallCount_ = 0;
    explosionScale_ = Vector3();
    const Master::MasterDataManager* master = Master::MasterDataManager::Instance();
    const auto& table = master ? master->tables().special_move_effects : nullptr;
    if (!table) return;
    const auto found = table->find(EntryBallSkillID());
    if (found != table->end() && found->second) {
        const Master::SpecialMoveEffect& effect = *found->second;
        fallCount_ = std::max<int32_t>(0, effect.Param1);
        // Size and critical rate are stored in thousandths: a SizeX of 2500 gives a scale of 2.5,
        // a CriticalRate of 150 gives 0.15.
        const float s = static_cast<float>(effect.SizeX) / 1000.0f;
        explosionScale_ = Vector3(s, s, s);
        SpecialShotCriticalRate = static_cast<float>(effect.CriticalRate) / 1000.0f;
        ResourceID = static_cast<uint32_t>(effect.ResourceId);
    }
}

// Stops a timer still running in the slot before the handle is overwritten; passing nullptr just
// stops and clears. A finished timer is simply replaced.
void BulletMeteoParentController::ReplaceTimer(TimeUtility::Routine& slot, TimeUtility::Routine next) {
    if (Pending(slot)) {
        if (auto* director = TimeUtility::GameManager()) director->StopTimer(slot);
    }
    slot = std::move(next);
}

void BulletMeteoParentController::SetTouchEnabled(bool enabled) {
    if (BulletManager* manager = BulletManager::Of(sceneObject()->world())) manager->IsTouchEnabled = enabled;
}

void BulletMeteoParentController::InitAppear() {
    BulletParentBaseController::InitAppear();
    isTimeout = false;
    IsUseSpecialShotParam = true;
    targetIndex = 0;
    // It takes the room's touches from its appearance on, though it aims none before its launch:
    // on a client a frame or two behind the turn player's, a tap can come round while its shower
    // still rises, and that tap must aim the same meteor there as on the turn player's client.
    receiving_ = true;
    fired_ = false;
    touches_.clear();
    // Attack() and DisAppear() refuse to run while their handle is set, even a finished one, so a
    // reused parent has to start with empty slots.
    for (TimeUtility::Routine* slot : {&appearTimer_, &touchReceptionTimer_, &disappearTimer_}) ReplaceTimer(*slot, nullptr);
    const BulletCreateParam& param = ChildParam();
    for (int32_t i = 0; i < fallCount_; ++i) CreateChild(kMeteoIndex, position(), Vector3(), param);
}

void BulletMeteoParentController::UpdateAppear(float deltaTime) {
    BulletParentBaseController::UpdateAppear(deltaTime);
    // The taps are matched to meteors by index, so the shower waits until the full number of
    // children is there.
    if (ChildCount() == fallCount_) Attack();
}

void BulletMeteoParentController::Attack() {
    // UpdateAppear() calls this on each pass while the children are complete; only the first call
    // starts the timer.
    if (appearTimer_) return;
    appearTimer_ = TimeUtility::SetTimer(
        appearDuration,
        [this] {
            appearResource = LaserVisuals::Take(*this, 0, std::nullopt);
            if (AppNetworkManager::Of(sceneObject()->world()).IsMyTurn()) {
                if (auto* screen = sceneObject()->world().FindOptional<BattlePorts::IMeteorScreen>()) screen->ShowSkillMeteoUI(fallCount_);
            }
        },
        nullptr,
        [this] {
            LaunchMeteo();
            BulletParentBaseController::Attack();
        },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

// Lifts the parent by kLaunchHeight and opens the tapping at the top. From a height of 2 it passes
// 9.5 halfway and ends at 17. It stays up there, and FireMeteo() measures the meteors' starting
// point from that position.
void BulletMeteoParentController::LaunchMeteo() {
    const Vector3 start = position();
    const Vector3 launch = start + Vector3(0, kLaunchHeight, 0);
    TimeUtility::SetTimer(
        launchDuration,
        [this] {
            muzzleResource = LaserVisuals::Take(*this, 1, std::nullopt);
            bodyResource = LaserVisuals::Take(*this, 2, std::nullopt);
            LaserVisuals::GiveBack(*this, appearResource);
            PlayOneShotPan(kShootSound, 1.0f);
        },
        [this, start, launch](float t) { transform()->set_position(Vector3::Lerp(start, launch, t)); },
        [this, launch] {
            SetTouchEnabled(true);
            transform()->set_position(launch);
            const float width = rangeSideEndPosition - rangeSideStartPosition;
            const float depth = rangeDepthEndPosition - rangeDepthStartPosition;
            rangeResource = LaserVisuals::Take(*this, 3, Vector3(width, 0, depth));
            if (Engine::Transform* range = LaserVisuals::TransformOf(rangeResource)) {
                // The range visual is placed by its centre: a side range from -4 to 6 has width 10
                // and centre 10 / 2 - 4 = 1.
                range->set_position(Vector3(width / 2 + rangeSideStartPosition, 0, depth / 2 + rangeDepthStartPosition));
            }
            LaserVisuals::GiveBack(*this, muzzleResource);
            LaserVisuals::GiveBack(*this, bodyResource);
            ResetTouchReception();
        },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

// Starts the wait for the next tap anew. In a room, the first wait to run out sets isTimeout,
// which stays set until the next InitAppear(); from then on the waits last fallInterval, so the
// remaining meteors are aimed in quick succession.
void BulletMeteoParentController::ResetTouchReception() {
    const float duration = isTimeout ? fallInterval : remindInterval;
    Engine::World& world = sceneObject()->world();
    auto* screen = world.FindOptional<BattlePorts::IMeteorScreen>();
    const bool room = AppNetworkManager::Of(world).IsMultiplay();
    TimeUtility::Routine next = TimeUtility::SetTimer(
        duration, [screen] {
            if (screen) screen->SetEnableSkillMeteoAssist(false);
        },
        [this, screen, room, duration](float t) {
            // Counts down from duration + 1 towards 1: a wait of 5 shows 6 at the start and 3.5
            // halfway. The zero is sent separately when the wait runs out.
            if (screen && room && !isTimeout) screen->UpdateSkillMeteoTime((1.0f - t) * duration + 1.0f);
        },
        [this, screen, room] {
            if (fired_) return;
            if (!room) {
                // Solo the player keeps the time to tap; the assist shows where.
                if (screen) screen->SetEnableSkillMeteoAssist(true);
                return;
            }
            isTimeout = true;
            if (screen) screen->UpdateSkillMeteoTime(0.0f);
            AppNetworkManager& net = AppNetworkManager::Of(sceneObject()->world());
            if (!net.IsMyTurn()) return;
            // The point is the turn player's own draw; the room gets it as a touch.
            Engine::Random& local = Engine::LocalRandom::Current();
            const float x = local.Range(rangeSideStartPosition, rangeSideEndPosition);
            const float z = local.Range(rangeDepthStartPosition, rangeDepthEndPosition);
            // The point is not put into touches_ here. It has to come back as a touch like a real
            // tap, so that the clients aim the same meteor at the same place.
            net.SendTouchInfomation(Vector3(x, 0, z));
        },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
    ReplaceTimer(touchReceptionTimer_, std::move(next));
}

void BulletMeteoParentController::UpdateAttack(float deltaTime) {
    BulletParentBaseController::UpdateAttack(deltaTime);
    const auto* director = sceneObject()->world().Find<Network::Ports::IBattleDirector>();
    const Battle::EnemyManager* enemies = Battle::EnemyManager::Of(sceneObject()->world());
    const bool finalCleared = director && director->isFinalWave() && enemies && enemies->IsFormationCleared();
    // FireMeteo() does not end the parent; the children leaving one by one does. This branch can
    // be reached on several passes, which the handle check in DisAppear() absorbs.
    if (finalCleared || ChildCount() == 0) {
        DisAppear();
        return;
    }
    // At most one tap is used per pass. After firing, touches_ is empty while targetIndex keeps
    // its value, so nothing more is aimed.
    if (targetIndex < static_cast<int32_t>(touches_.size())) SetTarget();
}

void BulletMeteoParentController::SetTarget() {
    const Vector3 p = touches_[static_cast<size_t>(targetIndex)];
    if (!IsInRange(p)) {
        // Outside the area: dropped, and no meteor is used up.
        touches_.erase(touches_.begin() + targetIndex);
        return;
    }
    const auto meteos = MeteoList();
    if (targetIndex >= static_cast<int32_t>(meteos.size())) {
        // More taps than meteors: the surplus never picks a meteor.
        touches_.resize(static_cast<size_t>(targetIndex));
        return;
    }
    // An accepted tap earns a fresh wait; one outside the area returned above and leaves the
    // running wait alone.
    ResetTouchReception();
    BulletMeteoChildController* meteo = meteos[static_cast<size_t>(targetIndex)];
    // Raised before the timer starts, so the next pass looks at the next tap and the timer's end
    // already counts this meteor. With three meteors, the third tap makes it 3 and the shower
    // fires.
    ++targetIndex;
    meteo->InitializeResource(ResourceID, true);
    // The meteor may be gone before the timer ends, so the actions hold a reference and check it
    // at each use.
    Engine::Ref<BulletMeteoChildController> target(meteo);
    const Vector3 scale = explosionScale_;
    TimeUtility::SetTimer(
        targetingDuration,
        [this, target, p] {
            SetTouchEnabled(false);
            if (BulletMeteoChildController* m = target.get()) {
                for (const auto* visual : {&m->TargetResource, &m->MarkerResource}) {
                    if (Engine::Transform* t = LaserVisuals::TransformOf(*visual)) t->set_position(p);
                }
            }
            if (AppNetworkManager::Of(sceneObject()->world()).IsMyTurn()) {
                if (auto* screen = sceneObject()->world().FindOptional<BattlePorts::IMeteorScreen>()) screen->SkillMeteoDecrementCount();
            }
            PlayOneShotPan(kTapSound, 1.0f);
        },
        [target, scale](float t) {
            if (BulletMeteoChildController* m = target.get()) {
                // The area mark grows to the explosion's size and the marker to a scale of one:
                // for an explosion of 2.5, halfway they stand at 1.25 and 0.5.
                if (Engine::Transform* mark = LaserVisuals::TransformOf(m->TargetResource)) mark->set_localScale(scale * t);
                if (Engine::Transform* mark = LaserVisuals::TransformOf(m->MarkerResource)) mark->set_localScale(Vector3(t, t, t));
            }
        },
        [this] {
            // Two taps close together have overlapping timers. The earlier one may already find
            // targetIndex full and fire, and the later one must not fire again or turn tapping
            // back on.
            if (fired_) return;
            if (targetIndex >= fallCount_) {
                FireMeteo();
            } else {
                SetTouchEnabled(true);
            }
        },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void BulletMeteoParentController::FireMeteo() {
    fired_ = true;
    receiving_ = false;
    ReplaceTimer(touchReceptionTimer_, nullptr);
    const auto meteos = MeteoList();
    // Bounded by both lists, since a meteor may have left after it was aimed.
    for (size_t i = 0; i < meteos.size() && i < touches_.size(); ++i) {
        meteos[i]->attackPower = attackPower;
        meteos[i]->SpecialShotCriticalRate = SpecialShotCriticalRate;
        // The meteors share one starting point and differ in their standby: with an interval of
        // 0.2 they wait 0, 0.2 and 0.4 seconds.
        meteos[i]->Fall(position() + fallStartPosition, touches_[i], explosionScale_, fallInterval * static_cast<float>(i));
    }
    LaserVisuals::GiveBack(*this, rangeResource);
    // Cleared only after the loop, which still reads the targets; Fall() keeps its own copy of
    // each.
    touches_.clear();
    if (auto* screen = sceneObject()->world().FindOptional<BattlePorts::IMeteorScreen>()) screen->HideSkillMeteoUI();
}

// Can come before firing, when the final wave is cleared during the aiming, so it closes reception
// and stops the running wait itself. The base removal follows after disappearDuration.
void BulletMeteoParentController::DisAppear() {
    if (disappearTimer_) return;
    receiving_ = false;
    SetTouchEnabled(false);
    ReplaceTimer(touchReceptionTimer_, nullptr);
    disappearTimer_ = TimeUtility::SetTimer(
        disappearDuration,
        [this] {
            AppNetworkManager& net = AppNetworkManager::Of(sceneObject()->world());
            // Only a wait still on is ended: one the performance already left (an enemy's
            // vanishing finished it) stays finished.
            const auto* director = sceneObject()->world().Find<Network::Ports::IBattleDirector>();
            const bool waiting = director && director->specialShotPhase() == SpecialShotPhase::WaitLoop;
            if (net.IsMyTurn() && waiting) net.SpecialShotPerformance(SpecialShotPhase::WaitFinish);
        },
        nullptr, [this] { BulletParentBaseController::DisAppear(); },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void BulletMeteoParentController::Release() {
    BulletParentBaseController::Release();
    // An early end can leave any of these out; on the usual path the earlier steps have already
    // given them back.
    for (LaserVisuals::Visual* visual : {&appearResource, &muzzleResource, &bodyResource, &rangeResource}) {
        LaserVisuals::GiveBack(*this, *visual);
    }
    receiving_ = false;
}

}  // namespace Ovani
