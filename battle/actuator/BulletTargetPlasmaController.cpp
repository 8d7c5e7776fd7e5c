/*
 * Runs two cooperating bullets: a marker at the skill's position and the beam it creates for a
 * flight of the ball. The marker's LateUpdateObject drives both: it looks up the current ball,
 * spends the skill's time while that ball moves, asks BulletManager for one beam per flight and
 * requests its removal once the ball no longer moves. The beam remembers where it was created,
 * goes straight to its attack, and from then on UpdateAttack stretches it between that point and
 * the ball. A finishing beam leaves its marker through RemoveChildFromChild, which also lowers the
 * marker's counters.
 */
#include "battle/actuator/BulletTargetPlasmaController.h"

#include <algorithm>
#include <cmath>

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/actuator/SkillIds.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/ports/BattleSoundPorts.h"
#include "data/master/SkillRecords.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr SoundID kPlasmaLoop = static_cast<SoundID>(30004);  // se_sp_plasma_loop
constexpr int32_t kBeamIndex = 1;
// Degrees in one radian: std::acos answers in radians, while the Euler angles set from it are in
// degrees.
constexpr float kDegrees = 57.29578f;

using BulletKindSupport::CurrentBall;
using BulletKindSupport::InPlay;
using BulletKindSupport::RequestRemoval;
}  // namespace

// --- the marker --------------------------------------------------------------------------------

Engine::SceneObject* BulletTargetPlasmaParentController::BuildTemplate(Engine::Scene& scene) {
    return LaserVisuals::WithKind<BulletTargetPlasmaParentController>(BulletKindSupport::TemplateObject(scene, "BulletTargetPlasmaParent"));
}

void BulletTargetPlasmaParentController::InitResource() {
    BulletTargetBaseController::InitResource();
    ResourceID = BulletKindSupport::SkillResourceID(*this);
}

void BulletTargetPlasmaParentController::InitAppear() {
    BulletTargetBaseController::InitAppear();
    isMakedTaget = isSkillActive = hasParent = false;
    bulletCount = bulletStartIndex = addedChildCount = 0;
    bulletMaxCount = 1;
    parentBall = nullptr;
    BallBaseController* ball = CurrentBall();
    ballObject = ball ? ball->sceneObject() : nullptr;
    appearResource = LaserVisuals::Take(*this, 0, std::nullopt);
    appearTimer = Framework::Utility::TimeController(bulletAppearTime, false, 0.0f);
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    // A time already set on the marker wins; only 0 falls back to the skill's record, in
    // thousandths of a second. A Time of 8000 gives 8.0 s, and no record gives 0.
    if (leftTime == 0.0f) leftTime = effect ? static_cast<float>(effect->Time) * 0.001f : 0.0f;
    attackTimer = Framework::Utility::TimeController(leftTime, false, 0.0f);
}

void BulletTargetPlasmaParentController::UpdateAppear(float deltaTime) {
    BulletTargetBaseController::UpdateAppear(deltaTime);
    appearTimer.Update(deltaTime);
    if (appearTimer.IsFinish()) SetFadeFlag(false);
}

void BulletTargetPlasmaParentController::LateUpdateObject(float deltaTime) {
    BulletTargetBaseController::LateUpdateObject(deltaTime);
    // An empty attackTimer means the skill's time is used up or the marker was released, so
    // nothing below may create another beam.
    if (!InPlay(*this) || !attackTimer) return;
    BallBaseController* current = CurrentBall();
    if (current != parentBall.get()) parentBall = current;
    BallBaseController* ball = parentBall.get();
    ballObject = ball ? ball->sceneObject() : nullptr;
    isBallActive = ball && ball->IsState(ObjectState::Move);
    if (isBallActive) {
        isSkillActive = true;
        // Reached only in flight, so waiting between shots costs nothing. With 8 s of skill time
        // and a first flight of 5 s, the marker ends 3 s into the second.
        attackTimer->Update(deltaTime);
        if (ball->IsState(ObjectState::Dead) || attackTimer->IsFinished()) {
            // Emptied before the removal is requested, so a further update of this marker returns
            // at the top.
            attackTimer.reset();
            DestroyAll();
            return;
        }
    } else {
        // The flight is over: its beam goes, and the next flight gets a new one.
        isSkillActive = false;
        // Back to 0 so that the test against bulletMaxCount passes again when the ball next moves.
        bulletCount = 0;
        bulletStartIndex = 0;
        for (ObjectBaseController* child : ChildObjectArray()) {
            if (auto* bullet = dynamic_cast<BulletBaseController*>(child)) RequestRemoval(*bullet);
        }
        // The list is cleared only after the loop, which needs it to find the beams to remove.
        ClearChild();
    }
    // With a maximum of 1, the first moving frame creates the beam and raises the index to 1;
    // later frames of that flight skip this block.
    if (isSkillActive && bulletStartIndex < bulletMaxCount) {
        // These two visuals are taken once, at the first flight, and stay with the marker through
        // later ones.
        if (!isMakedTaget) {
            targetResource = LaserVisuals::Take(*this, 1, std::nullopt);
            edgeResource = LaserVisuals::Take(*this, 2, std::nullopt);
            if (Engine::Transform* edge = LaserVisuals::TransformOf(edgeResource)) edge->set_localPosition(Vector3(0, 0.66f, 0));
            isMakedTaget = true;
        }
        if (!BulletParameter) BulletParameter.emplace();
        // The new beam's parameters carry this marker's guid.
        BulletParameter->GuidString = guid().ToString();
        const BulletCreateParam param = *BulletParameter;
        if (BulletManager* manager = BulletManager::Of(sceneObject()->world())) {
            manager->CreateBullet(PlayerSkillID(PlayerSkillIDs::TargetPlasma), kBeamIndex, position(), transform()->eulerAngles(),
                                  &param);
        }
        ++bulletStartIndex;
    }
    if (Engine::Transform* edge = LaserVisuals::TransformOf(edgeResource)) {
        BallBaseController* target = CurrentBall();
        // Without a ball the edge turns to the world's origin.
        edge->LookAt(target ? target->position() : Vector3(), Vector3::up());
    }
}

void BulletTargetPlasmaParentController::AddChild(ObjectBaseController* child) {
    if (!child) return;
    BulletTargetBaseController::AddChild(child);
    ++bulletCount;
    ++addedChildCount;
}

// The counterpart of AddChild: both counters go down by one along with the child. The beam calls
// it as it finishes.
void BulletTargetPlasmaParentController::RemoveChildFromChild(ObjectBaseController* child) {
    if (!child) return;
    RemoveChild(child);
    --bulletCount;
    --addedChildCount;
}

void BulletTargetPlasmaParentController::DestroyAllChild() {
    for (ObjectBaseController* child : ChildObjectArray()) {
        auto* bullet = dynamic_cast<BulletBaseController*>(child);
        if (!bullet) continue;
        RemoveChild(child);
        RequestRemoval(*bullet);
    }
}

void BulletTargetPlasmaParentController::DestroyAll() {
    DestroyAllChild();
    RequestRemoval(*this);
}

void BulletTargetPlasmaParentController::DestroyAllTarget() {
    // Only a marker that rides on something is ended with the return shot's targets; this one never does.
    if (hasParent) DestroyAll();
}

void BulletTargetPlasmaParentController::Release() {
    BulletTargetBaseController::Release();
    LaserVisuals::GiveBack(*this, appearResource);
    LaserVisuals::GiveBack(*this, targetResource);
    LaserVisuals::GiveBack(*this, edgeResource);
    attackTimer.reset();
    parentBall = nullptr;
    ballObject = nullptr;
}

// --- the beam ----------------------------------------------------------------------------------

Engine::SceneObject* BulletTargetPlasmaChildController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletTargetPlasmaChild");
    o->AddComponent<Engine::Rigidbody>()->isKinematic = true;
    // A unit capsule, stretched to the beam's width and length by the beam's scale.
    auto* capsule = o->AddComponent<Engine::CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 1.0f;
    auto* beam = LaserVisuals::WithKind<BulletTargetPlasmaChildController>(o)->GetComponent<BulletTargetPlasmaChildController>();
    // An enemy on the beam is hit again every 0.2 s of an unslowed ball.
    beam->multistageHitInterval = 0.2f;
    // The unslowed value is kept apart because UpdateAttack rewrites the live one each frame.
    // Scaling the live value by itself would compound: at rate 0.5, 0.2 would become 0.3, then
    // 0.45.
    beam->baseMultistageHitInterval = 0.2f;
    return o;
}

float BulletTargetPlasmaChildController::TextureRepeats(float length) {
    const float n = std::nearbyint(length);  // the default rounding: halves to the even one
    // A length of 2.5 rounds to 2 and gives 1 repeat; 3.5 rounds to 4 and gives 2; 10 gives 4.
    return std::floor(n / 3.0f) + 1.0f;
}

Engine::CapsuleCollider* BulletTargetPlasmaChildController::Capsule() const {
    return sceneObject() ? sceneObject()->GetComponent<Engine::CapsuleCollider>() : nullptr;
}

void BulletTargetPlasmaChildController::Initialize() {
    BulletBaseController::Initialize();
    // A reused beam starts from the template's interval, not from the last ball's slowing.
    multistageHitInterval = baseMultistageHitInterval;
    // Left set from an earlier use, it would make UpdateAttack take a second visual on top of the
    // one InitAttack takes.
    isBallReturned = false;
}

void BulletTargetPlasmaChildController::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = BulletKindSupport::SkillResourceID(*this);
}

void BulletTargetPlasmaChildController::InitAppear() {
    BulletBaseController::InitAppear();
    SetFadeFlag(false);
    isFinish = false;
    // Must be stored before the attack starts: UpdateAttack moves the object to the beam's middle,
    // after which position() no longer tells where the fixed end is.
    initialPosition = position();
    Attack();
}

void BulletTargetPlasmaChildController::TakeVisual() {
    BulletBaseController::ResourcePlacement at;
    // Half a unit back along the root's z. Where the root is stretched to the beam's length, that
    // is half the beam, so the visual starts at the ball's end.
    at.localPosition = Vector3(0, 0, -0.5f);
    bodyResource = InstantiateResource(ResourceID, 0, false, rootTransform.get(), at);
    BulletKindSupport::StartLoop(*this, plasmaLoopSE, kPlasmaLoop);
}

void BulletTargetPlasmaChildController::DropVisual() {
    ClearLoopSE(plasmaLoopSE);
    LaserVisuals::GiveBack(*this, bodyResource);
}

void BulletTargetPlasmaChildController::InitAttack() {
    BulletBaseController::InitAttack();
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    attackTimeController =
        Framework::Utility::TimeController(effect ? static_cast<float>(effect->Time) * 0.001f : 0.0f, false, 0.0f);
    // Dropping first keeps the beam to one visual and one loop sound even if the attack is entered
    // again.
    DropVisual();
    TakeVisual();
}

void BulletTargetPlasmaChildController::UpdateAttack(float deltaTime) {
    BulletBaseController::UpdateAttack(deltaTime);
    BallBaseController* ball = CurrentBall();
    if (!InPlay(*this) || !ball) {
        // Hidden and unable to hit; its time stands still.
        transform()->set_localScale(Vector3());
        return;
    }
    // While the ball is paused the beam keeps its last shape, and its time does not run.
    if (ball->isPaused) return;
    // Brings back the visual and sound dropped at the start of a team skill or bullet time, on the
    // first frame with an unpaused ball in play.
    if (isBallReturned) {
        isBallReturned = false;
        TakeVisual();
    }
    const Vector3 at = ball->position();
    // The middle of the beam, at a fixed height. For a beam created at x 2, z 8 and a ball at x
    // -4, z 0, it is (-1, 1.2, 4).
    transform()->set_position(Vector3((initialPosition.x + at.x) / 2.0f, 1.2f, (initialPosition.z + at.z) / 2.0f));
    // Points from the ball to the fixed end. In the same example, with equal heights, it is (6, 0,
    // 8) and the length is 10.
    const Vector3 d = initialPosition - at;
    const float length = d.magnitude();
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    const float width = effect ? static_cast<float>(effect->SizeX) / 1000.0f : 0.0f;
    transform()->set_localScale(Vector3(width, 1.0f, length));
    textureScale = Engine::Vector2(1.0f, TextureRepeats(length));
    const Vector3 n = d.normalized();
    // The clamp keeps a rounding error just past 1 from turning acos into NaN. The angle comes out
    // between 0 and 180 without a side, so the sign of x supplies it: (0.6, 0, 0.8) gives about
    // 36.9 degrees, (-0.6, 0, 0.8) gives -36.9.
    float yaw = std::acos(std::clamp(Vector3::Dot(n, Vector3(0, 0, 1)), -1.0f, 1.0f)) * kDegrees;
    if (Vector3::Dot(n, Vector3(1, 0, 0)) < 0.0f) yaw = -yaw;
    transform()->set_eulerAngles(Vector3(0, yaw, 0));
    BallManager* balls = BallManager::Instance();
    // 1 is full speed. At 0.5 the hits come every 0.3 s instead of 0.2, and the beam's time runs
    // at half pace.
    const float s = balls ? balls->AnySlowRate() : 1.0f;
    multistageHitInterval = SlowedHitInterval(baseMultistageHitInterval, s);
    attackTimeController.Update(s * deltaTime);
    // Enabled only once the beam has been placed, scaled and turned for this frame, so it does not
    // start hitting from an outdated pose.
    if (Engine::CapsuleCollider* capsule = Capsule(); capsule && !capsule->enabled()) capsule->set_enabled(true);
    if (attackTimeController.IsFinished()) DisAppear();
}

// The attack itself goes on; only the visual and sound go, and the flag has UpdateAttack take them
// again.
void BulletTargetPlasmaChildController::OnStartTeamSkill() {
    BulletBaseController::OnStartTeamSkill();
    isBallReturned = true;
    DropVisual();
}

void BulletTargetPlasmaChildController::OnStartBulletTime() {
    BulletBaseController::OnStartBulletTime();
    isBallReturned = true;
    DropVisual();
}

void BulletTargetPlasmaChildController::InitDisAppear() {
    BulletBaseController::InitDisAppear();
    attackTimeController.Reset();
}

void BulletTargetPlasmaChildController::UpdateDisAppear(float deltaTime) {
    BulletBaseController::UpdateDisAppear(deltaTime);
    // Leaving the marker must happen once, or its counters would drop twice for the same beam.
    if (isRemove) return;
    if (auto* marker = dynamic_cast<BulletTargetPlasmaParentController*>(parentObject.get())) marker->RemoveChildFromChild(this);
    isRemove = true;
}

void BulletTargetPlasmaChildController::Release() {
    BulletBaseController::Release();
    DropVisual();
    multistageHitInterval = baseMultistageHitInterval;
}

}  // namespace Ovani
