/*
 * Keeps a ring of satellites turning around a ball for a limited time and records that time as a
 * skill of the ball. The ring registers the skill and creates its satellites on its first appear
 * update with a ball, and AddChild gives each satellite its direction. UpdateAttack runs the time
 * down and writes the rest to the record, while LateUpdateObject follows the ball, moves to
 * another one or ends the ring. Rings on the same ball are spaced against each other by
 * UpdateRotaiton, so that their satellites don't overlap. DestroyAll takes down the satellites,
 * the ball link, the record and the ring together.
 */
#include "battle/actuator/BulletSatelliteController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/actuator/SkillIds.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/FieldIds.h"
#include "battle/ports/BattleSoundPorts.h"
#include "data/master/SkillRecords.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr SoundID kSatelliteLoop = static_cast<SoundID>(40026);  // se_satellite_ball_loop
constexpr int32_t kSatelliteIndex = 1;

using BulletKindSupport::InPlay;
using BulletKindSupport::RequestRemoval;
}  // namespace

// --- the ring ----------------------------------------------------------------------------------

Engine::SceneObject* BulletSatelliteParentController::BuildTemplate(Engine::Scene& scene) {
    return LaserVisuals::WithKind<BulletSatelliteParentController>(BulletKindSupport::TemplateObject(scene, "BulletSatelliteParent"));
}

// The ball link is left alone here, as it may already have been set through SetParentObject. The
// counters and the skill flag start anew, so that the first UpdateAppear with a ball registers the
// skill and creates the satellites.
void BulletSatelliteParentController::InitAppear() {
    BulletBaseController::InitAppear();
    isAddSkill = false;
    addedChildCount = 0;
    appearTimer = Framework::Utility::TimeController(bulletAppearTime, false, 0.0f);
    satteliteLists.clear();
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    // Param2 is in thousandths: 3000 gives 3 satellites. Without a skill effect childCount keeps
    // its value.
    if (effect) childCount = static_cast<int32_t>(static_cast<float>(effect->Param2) / 1000.0f);
    // A leftTime other than 0 replaces the skill's full time, so a ring can begin with just the
    // rest of it: with a Time of 10000 and a leftTime of 4, it lasts 4 seconds, not 10.
    const float attackTime = leftTime != 0.0f ? leftTime : (effect ? static_cast<float>(effect->Time) / 1000.0f : 0.0f);
    attackTimer = Framework::Utility::TimeController(attackTime, false, 0.0f);
    BulletKindSupport::StartLoop(*this, satelliteLoopSE, kSatelliteLoop);
}

// The first ball is kept: while parentBall is set, a later parent reaches the base class but
// doesn't replace the ball. Changing balls therefore needs TakeBall.
void BulletSatelliteParentController::SetParentObject(ObjectBaseController* parent) {
    BulletBaseController::SetParentObject(parent);
    if (parentBall.get()) return;
    if (auto* ball = dynamic_cast<BallBaseController*>(parent)) {
        TakeBall(ball);
        hasParent = true;
    }
}

// The kind is stored apart from the reference because LateUpdateObject still needs it once the
// ball is gone or its body serves as another ball.
void BulletSatelliteParentController::TakeBall(BallBaseController* ball) {
    parentBall = ball;
    parentBallKind = ball ? ball->objectID : ObjectID::Invalid;
}

// Describes the ring as a skill record of its ball. The ball is identified by its kind and its
// place among the balls of that kind: in a list of normal, special, normal, the last one has index
// 1.
void BulletSatelliteParentController::AddSkill() {
    BallBaseController* ball = parentBall.get();
    BallManager* balls = BallManager::Instance();
    if (!ball || !balls) return;
    BallSkillParam param;
    param.BallObjectID = static_cast<int32_t>(ball->objectID);
    int32_t index = 0;
    for (BallBaseController* b : balls->Balls()) {
        if (b == ball) break;
        if (b->objectID == ball->objectID) ++index;
    }
    param.BallIndex = index;
    param.SkillID = PlayerSkillIDs::SatelliteBullet;
    param.ChildCount = childCount;
    param.SkillTableID = EntrySkillEffectID();
    param.LeftTime = attackTimer ? attackTimer->Time() : 0.0f;
    param.AddIndex = balls->registers.skillAddIndex();
    // Remembered because UpdateParam and RemoveBallSkill find the record by this index.
    addSkillIndex = param.AddIndex;
    balls->registers.AddSkill(param, ball->AcquisitionCardIndex);
}

void BulletSatelliteParentController::UpdateParam(float left) {
    BallManager* balls = BallManager::Instance();
    if (!balls || !isAddSkill) return;
    if (BallSkillParam* skill = balls->registers.GetSkill(addSkillIndex)) skill->LeftTime = left;
}

// Can be called repeatedly: once the flag is down it does nothing, so DestroyAll and a later
// Release don't remove the record twice.
void BulletSatelliteParentController::RemoveBallSkill() {
    BallManager* balls = BallManager::Instance();
    if (!balls || !isAddSkill) return;
    // Must come while the flag is still up and the record still exists, as UpdateParam needs both
    // to write the 0.
    UpdateParam(0.0f);
    balls->registers.RemoveSkill(addSkillIndex);
    isAddSkill = false;
}

void BulletSatelliteParentController::UpdateAppear(float deltaTime) {
    // Nothing starts without a ball, not even the appear timer, since the skill record and the
    // ring's position both depend on it.
    if (!parentBall.get()) return;
    if (!isAddSkill) {
        AddSkill();
        // Raised before the satellites are created, so that this block runs once for each
        // appearance.
        isAddSkill = true;
        if (BulletManager* manager = BulletManager::Of(sceneObject()->world())) {
            for (int32_t i = 0; i < childCount; ++i) {
                if (!BulletParameter) BulletParameter.emplace();
                // The ring's Guid travels in the record given to each satellite, which ties the
                // satellite to this ring rather than to another one alive at the same time.
                BulletParameter->GuidString = guid().ToString();
                const BulletCreateParam param = *BulletParameter;
                manager->CreateBullet(PlayerSkillID(PlayerSkillIDs::SatelliteBullet), kSatelliteIndex, position(), Vector3(), &param);
            }
        }
    }
    BulletBaseController::UpdateAppear(deltaTime);
    appearTimer.Update(deltaTime);
    if (appearTimer.IsFinished()) {
        SetFadeFlag(false);
        Attack();
    }
}

// Each satellite's direction follows from the order of joining: with 3 satellites and a Param3 of
// 1500, they point 0, 120 and 240 degrees around the vertical axis, 1.5 units out. The satellite
// itself starts at the centre and moves out along directionVec in its own UpdateAppear.
void BulletSatelliteParentController::AddChild(ObjectBaseController* child) {
    if (!child) return;
    BulletBaseController::AddChild(child);
    // The satellites ride under the ring.
    child->transform()->SetParent(transform(), false);
    child->transform()->set_localPosition(Vector3());
    if (auto* satellite = dynamic_cast<BulletSatelliteChildController*>(child)) {
        const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
        const float radius = effect ? static_cast<float>(effect->Param3) / 1000.0f : 0.0f;
        const float angle = childCount > 0 ? 360.0f / static_cast<float>(childCount) * static_cast<float>(addedChildCount) : 0.0f;
        satellite->directionVec = Engine::Quaternion::AngleAxis(angle, Vector3::up()) * Vector3(radius, 0, 0);
    }
    // Counted after the angle is computed, so the first child gets angle 0. UpdateRotaiton uses
    // the same count for spacing the rings.
    ++addedChildCount;
}

void BulletSatelliteParentController::UpdateAttack(float deltaTime) {
    BulletManager* manager = BulletManager::Of(sceneObject()->world());
    // A raised fade flag holds back the base attack update alone; the ring's time and its turning
    // go on below.
    if (!manager || !manager->IsAnyOneFadeFlag()) BulletBaseController::UpdateAttack(deltaTime);
    if (!InPlay(*this)) return;
    if (attackTimer) {
        BallManager* balls = BallManager::Instance();
        // The time runs at the balls' slow rate: at a rate of 0.5, a 10 second ring lasts 20
        // seconds.
        attackTimer->Update(deltaTime * (balls ? balls->AnySlowRate() : 1.0f));
        if (attackTimer->IsFinished()) {
            // The empty timer is the signal that the time is up: LateUpdateObject sees it and
            // destroys the ring. The record goes right away.
            attackTimer.reset();
            RemoveBallSkill();
        } else {
            UpdateParam(attackTimer->Time() - attackTimer->Timer());
        }
    }
    // Half a turn per second, done by the first ring alone. The others take their angle from the
    // ring before them in UpdateRotaiton, so turning them here as well would add nothing lasting.
    if (parentIndex == 0) transform()->Rotate(Vector3(0, deltaTime * 180.0f, 0), Engine::Space::Self);
}

void BulletSatelliteParentController::LateUpdateObject(float deltaTime) {
    BulletBaseController::LateUpdateObject(deltaTime);
    BallManager* balls = BallManager::Instance();
    BallBaseController* ball = parentBall.get();
    // A special ball that has gone hands the ring to the first normal ball. Gone: no ball of its
    // kind is left, or its body has come back as another ball (which may be of its kind).
    if (balls && parentBallKind != ObjectID::Invalid && parentBallKind != ObjectIDs::Ball_Normal) {
        bool left = false;
        // If the reference is already empty the ball counts as gone, even when another ball of the
        // same kind is on the field.
        if (ball) {
            for (BallBaseController* b : balls->Balls()) left = left || b->objectID == parentBallKind;
        }
        if (!left) {
            for (BallBaseController* b : balls->Balls()) {
                if (b->objectID != ObjectIDs::Ball_Normal) continue;
                // Leaves the old ball's children before joining the new ball's, so that two balls
                // never list the ring at once. TakeBall is called explicitly because
                // SetParentObject doesn't replace a ball that is still held. If there is no normal
                // ball, the ring keeps its present link and the checks below decide.
                if (ball) ball->RemoveChild(this);
                b->AddChild(this);
                BulletBaseController::SetParentObject(b);
                TakeBall(b);
                ball = b;
                break;
            }
        }
    }
    if (!InPlay(*this)) {
        // hasParent tells a ring that has lost its ball from one that never had one; the latter is
        // left waiting.
        if (hasParent && (!ball || !ball->sceneObject() || !ball->sceneObject()->activeInHierarchy())) DestroyAll();
        return;
    }
    // Its ball has left the field and its body is another ball's now: the ring goes, as it goes
    // with a ball that dies, and does not ride on the newcomer.
    if (!parentObject.get()) {
        if (hasParent) DestroyAll();
        return;
    }
    if (!ball) {
        TakeBall(dynamic_cast<BallBaseController*>(parentObject.get()));
        ball = parentBall.get();
    }
    if (!ball) return;
    // Follows the ball in the late update, and before the end check, so the ring is at the ball's
    // place for this frame.
    transform()->set_position(ball->position());
    if (!attackTimer || ball->IsState(ObjectState::Dead)) {
        DestroyAll();
        return;
    }
    UpdateRotaiton();
}

// Spaces all listed rings on the ball by the total of their satellites. Two rings of 3 give 360 /
// 6 = 60 degrees, so the second ring's satellites fall midway between the first's. A single ring
// needs no offset.
void BulletSatelliteParentController::UpdateRotaiton() {
    BallBaseController* ball = parentBall.get();
    if (!ball) return;
    satteliteLists.clear();
    int32_t total = 0;
    for (ObjectBaseController* child : ball->ChildObjectArray()) {
        if (auto* ring = dynamic_cast<BulletSatelliteParentController*>(child); ring && ring->IsListed()) {
            satteliteLists.push_back(ring);
            total += ring->AddedChildCount();
        }
    }
    const float a = satteliteLists.size() >= 2 && total > 0 ? 360.0f / static_cast<float>(total) : 0.0f;
    for (size_t i = 0; i < satteliteLists.size(); ++i) {
        if (i >= 1) {
            // Each ring is set from the one before it, so the loop has to run in list order; the
            // first keeps its own angle and leads the rest.
            const Vector3 before = satteliteLists[i - 1]->transform()->localEulerAngles();
            satteliteLists[i]->transform()->set_localEulerAngles(before + Vector3(0, a, 0));
        }
        // The place in the list decides whether this ring turns itself in UpdateAttack. It is
        // found anew each time, so when the first ring goes, the next takes over the turning.
        if (satteliteLists[i] == this) parentIndex = static_cast<int32_t>(i);
    }
}

// The order matters: the satellites are asked to go before the child list is cleared, and the ring
// leaves the ball's children before TakeBall(nullptr) drops the reference used for that.
void BulletSatelliteParentController::DestroyAll() {
    for (ObjectBaseController* child : ChildObjectArray()) {
        if (auto* bullet = dynamic_cast<BulletBaseController*>(child)) RequestRemoval(*bullet);
    }
    ClearChild();
    if (BallBaseController* ball = parentBall.get()) ball->RemoveChild(this);
    RemoveBallSkill();
    RequestRemoval(*this);
    TakeBall(nullptr);
    hasParent = false;
}

// A team skill ends the ring early, whatever time is left, and its loop sound is stopped here
// without waiting for Release.
void BulletSatelliteParentController::OnStartTeamSkill() {
    BulletBaseController::OnStartTeamSkill();
    DestroyAll();
    ClearLoopSE(satelliteLoopSE);
}

void BulletSatelliteParentController::OnStartBulletTime() {
    BulletBaseController::OnStartBulletTime();
    DestroyAll();
    ClearLoopSE(satelliteLoopSE);
}

void BulletSatelliteParentController::Release() {
    // A ring that leaves by the battle's clearing takes its ball skill with it.
    RemoveBallSkill();
    BulletBaseController::Release();
    TakeBall(nullptr);
    hasParent = false;
    parentIndex = 0;
    attackTimer.reset();
    satteliteLists.clear();
    ClearLoopSE(satelliteLoopSE);
}

// --- a satellite -------------------------------------------------------------------------------

Engine::SceneObject* BulletSatelliteChildController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletSatelliteChild", true, 0.5f);
    return LaserVisuals::WithKind<BulletSatelliteChildController>(o);
}

void BulletSatelliteChildController::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = BulletKindSupport::SkillResourceID(*this);
}

void BulletSatelliteChildController::InitAppear() {
    BulletBaseController::InitAppear();
    appearTimer = Framework::Utility::TimeController(bulletAppearTime, false, 0.0f);
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    // SizeX is in thousandths: 500 scales the body visual to 0.5 on all axes. Without a skill
    // effect the scale is 1.
    const float s = effect ? static_cast<float>(effect->SizeX) * 0.001f : 1.0f;
    bodyResource = LaserVisuals::Take(*this, 0, Vector3(s, s, s));
    if (Engine::Transform* root = rootTransform.get()) root->sceneObject()->SetActive(true);
}

void BulletSatelliteChildController::UpdateAppear(float deltaTime) {
    BulletBaseController::UpdateAppear(deltaTime);
    appearTimer.Update(deltaTime);
    // The satellite slides out from the centre.
    transform()->set_localPosition(directionVec * appearTimer.GetRate());
    if (appearTimer.IsFinished()) {
        SetFadeFlag(false);
        Attack();
    }
}

void BulletSatelliteChildController::Release() {
    BulletBaseController::Release();
    LaserVisuals::GiveBack(*this, bodyResource);
}

}  // namespace Ovani
