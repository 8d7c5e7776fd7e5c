/*
 * Runs a special ball from its registration to its change back into a normal ball. InitResource
 * looks up the card's move effect and derives from it the resource id, the bullet record and the
 * aura. DestorySpecialBall starts the timed change, UpdateObject advances it each frame through
 * StepChange, and EndChange clears the visuals and has the ball removed. The elapsed time of the
 * change doubles as the flag that one is running. Initialize and Release put back the state that a
 * change or a special moment altered, so the same object can serve again.
 */
#include "battle/skill/SpecialBallController.h"

#include <cmath>

#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletRecordRoom.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/BattleSound.h"
#include "battle/field/ObjectManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GuidText.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "net/room/RoomEventRecords.h"

namespace Ovani {

using Engine::Vector3;
using Framework::Utility::ObjectPool::ObjectPoolManager;
namespace Ports = Network::Ports;

// A handle of 0 means that no loop is held. While one is held a further Play is ignored, even with
// another sound id, so one object never holds two loops.
void SpecialBallLoop::Play(SoundID soundId) {
    if (handle_ != 0) return;
    handle_ = Battle::PlaySELoop(soundId);
}

// The handle must return to 0 here, or the next Play would take the loop as still running and
// start nothing.
void SpecialBallLoop::Stop() {
    Battle::StopSELoop(handle_);
    handle_ = 0;
}

// `n` counts from 1 as the parameters' names do: Param(1) reads element 0, and with seven values
// Param(0) and Param(8) both give 0. A caller can't tell a missing parameter from one that is
// really 0.
int32_t SpecialBallController::Param(int n) const {
    if (!SpecialMoveEffect || n < 1 || n > static_cast<int>(SpecialMoveEffect->param.size())) return 0;
    return SpecialMoveEffect->param[static_cast<size_t>(n - 1)];
}

bool SpecialBallController::IsSpecialShotPerformance() const {
    // The director's state SpecialShotPerformance.
    constexpr auto kSpecialShotPerformance = static_cast<GameStateID>(14);
    const auto* director = GameManager();
    // Without a director the answer is false, so a ball outside a running battle counts as not
    // performing.
    return director && director->CurrentGameState() == kSpecialShotPerformance;
}

bool SpecialBallController::IsBattleExit() const {
    const auto* director = GameManager();
    return director && director->IsExit();
}

// Builds a fresh list of raw pointers at each call, so it is meant for use at once and not for
// keeping. Bullets already marked for removal are left out. The match works because InitResource
// writes this ball's guid into the record its bullets are created with.
std::vector<BulletBaseController*> SpecialBallController::OwnBullets() const {
    std::vector<BulletBaseController*> own;
    const BulletManager* bullets = BulletManager::Of(sceneObject()->world());
    if (!bullets) return own;
    const Engine::Guid self = guid();
    for (const auto& ref : bullets->Lists()) {
        BulletBaseController* bullet = ref.get();
        if (bullet && !bullet->isRemove && bullet->CreatorGuid == self) own.push_back(bullet);
    }
    return own;
}

bool SpecialBallController::InSpecialMoment() const { return IsSpecialShotPerformance() || IsSpecialMoveActive(); }

// Outside the special moment nothing is touched and the result is false, so a kind can stop its
// own entry there.
bool SpecialBallController::EnterSpecialMoment(std::optional<SoundID> loopSound, bool hideTrails) {
    if (!InSpecialMoment()) return false;
    if (loopSound) ballBuffLoopSE.Play(*loopSound);
    if (hideTrails) {
        HideTrails();
        // Remembers that the trails were hidden by the moment, so that OnStartTeamSkill shows them
        // again only in that case.
        momentHidTrails_ = true;
    }
    return true;
}

SpecialBallController::~SpecialBallController() { BulletRecordRoom::Leave(BulletParameter); }

void SpecialBallController::InitResource() {
    BallNormalController::InitResource();
    // Cleared before the lookup, so a card without a special move can't go on with the effect of
    // an earlier registration.
    SpecialMoveEffect.reset();
    if (const auto* quest = sceneObject()->world().Find<Ports::IQuestData>()) {
        if (const auto move = quest->SpecialMoveIdOfCard(CardIndex())) SpecialMoveEffect = quest->SpecialMoveEffectOf(*move);
    }
    // A negative id becomes 0 before the cast; -1 would otherwise turn into 4294967295.
    ResourceID = SpecialMoveEffect ? static_cast<uint32_t>(std::max(SpecialMoveEffect->resourceId, 0)) : 0u;
    // Taken in 64 bits: a large attack at a large power would wrap 32.
    const int64_t power = SpecialMoveEffect ? SpecialMoveEffect->power : 0;
    // The move's power counts in thousandths of the attack: power 1500 with attack 2000 gives
    // 3000, and power 1000 leaves the attack as it is. The fraction is cut off, and without an
    // effect the result is 0.
    const auto scaled = static_cast<int32_t>(static_cast<float>(power * static_cast<int64_t>(attackPower)) * 0.001f);
    // The guid's text is written into the record's own string: a ball taken again from its pool
    // keeps the room its last guid had (a short string moved in keeps the room it lands in), and
    // a new ball's record takes the room a body of the last battle left.
    BulletParameter = BulletCreateParam(false, 0, 0, SpecialMoveEffect ? SpecialMoveEffect->id : 0u, 0.0f, false, "", "",
                                        scaled, 0.0f, 0.0f,
                                        static_cast<int32_t>(SpecialMoveEffect ? SpecialMoveEffect->attribute : AttributeID::Invalid),
                                        0, static_cast<int32_t>(BulletShooterType::SpecialMove));
    BulletRecordRoom::Fit(BulletParameter, BulletParameter, true);
    // Has to follow the assignment of the whole record, which replaces GuidString as well.
    Engine::AssignGuidText(guid(), BulletParameter.GuidString);
    // Comes after ResourceID is set, since the aura is taken from that resource. A kind that
    // returns no index gets no aura, and the later steps all accept an empty reference.
    if (const auto index = AuraIndex()) {
        Engine::Transform* root = parentRoot.get() ? parentRoot->transform() : transform();
        ballBuffResource = InstantiateResource(ResourceID, *index, root);
    }
}

// Returns null when there are no pools, when the ball has no skill id or when the pools give
// nothing, so each caller must check the result. The caller also owns the visual and gives it back
// through ClearResource.
BulletResourceBaseController* SpecialBallController::InstantiateResource(uint32_t resourceId, int32_t index,
                                                                         Engine::Transform* parent,
                                                                         std::optional<Vector3> localPosition) {
    BulletResourceBaseController* resource = nullptr;
    if (ObjectPoolManager* pools = ObjectPoolManager::Instance(); pools && ballSkillID != 0) {
        resource = pools->GetBulletResource<BulletResourceBaseController>(
            static_cast<BallSkillID>(ballSkillID), objectID, BulletResourceSize::None, resourceId, index,
            localPosition.value_or(Vector3()), Engine::Quaternion::identity(), false);
    }
    if (!resource) {
        Engine::Debug::LogError(Engine::Format(
            "BallBaseController: InstantiateResource: BulletResourceBaseController生成に失敗しました：BallSkillID.{0}->ResourceID:{1}->Index:{2}",
            ballSkillID, resourceId, index));
        return nullptr;
    }
    Engine::Transform* t = resource->transform();
    if (parent) t->SetParent(parent, false);
    // Set after the parent, because the local position counts from it.
    t->set_localPosition(localPosition.value_or(Vector3()));
    SetLayerRecursively(resource->sceneObject(), static_cast<int>(LayerID::TransparentFX));
    resource->SetColor(attributeID);
    resource->Init();
    return resource;
}

// Empties the caller's reference before the visual goes, so nobody can reach it through that
// reference afterwards and a second call does nothing. The visual is detached first, so it no
// longer hangs under the ball. It then returns to its pool if it came from one, and is destroyed
// otherwise.
void SpecialBallController::ClearResource(Engine::Ref<BulletResourceBaseController>& resource) {
    BulletResourceBaseController* r = resource.get();
    resource = nullptr;
    if (!r) return;
    r->transform()->SetParent(nullptr, true);
    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    if (pools && r->DoUsePool()) pools->FreeSceneObject(r);
    else Engine::Destroy(r->sceneObject());
}

void SpecialBallController::ReturnNormalBall() {
    BallNormalController::ReturnNormalBall();
}

// Each client that gets past the checks runs the shrinking aura, but only the one whose turn it is
// creates the normal ball. Setting the elapsed time to 0 makes IsChanging true, which turns away a
// second call before it could create another ball.
void SpecialBallController::DestorySpecialBall() {
    if (IsChanging() || IsBuzzerBeater()) return;
    auto* director = GameManager();
    if (director && (director->IsExit() || director->IsWaveCleared())) return;
    // Only x is read, as the aura is taken to be scaled evenly; StepChange shrinks it from this
    // size.
    changeAuraSize_ = ballBuffResource.get() ? ballBuffResource->transform()->localScale().x : 1.0f;
    changeElapsed_ = 0.0f;
    // The special ball stops meeting anything while the normal ball takes its place.
    if (auto* collider = GetComponent<Engine::SphereCollider>()) collider->set_enabled(false);
    BallManager* balls = ballManager();
    // A ball that was speeding up hands the speeding up over to the normal ball.
    if (balls) balls->IsAccelerateBall = accelerationTimer.has_value();
    if (director && director->IsMyTurn()) {
        if (balls) {
            balls->CreateNormalBall(position(), transform()->eulerAngles(), ObjectBaseController::life, ObjectState::Move, maxlife,
                                    speedPower, RemainingTransfixCount(), MovedDistance);
        }
    }
    // A change without duration ends here, which also keeps StepChange from dividing by zero.
    if (ballChangeDuration <= 0.0f) EndChange();
}

// Needs a running change and a duration above 0. With a duration of 0.5 s and 0.2 s elapsed, `r`
// is 0.4 and an aura of size 1 is drawn at 0.6. The cap at 1 keeps a long frame from turning the
// scale negative.
void SpecialBallController::StepChange(float deltaTime) {
    *changeElapsed_ += deltaTime;
    const float r = std::min(*changeElapsed_ / ballChangeDuration, 1.0f);
    if (BallManager* balls = ballManager()) {
        const Vector3 forward = transform()->forward();
        for (BallBaseController* ball : balls->ControlBallsNow()) {
            // Special balls derive from BallNormalController, so the cast below would accept them
            // too; they have to be sorted out first.
            if (ball == this || dynamic_cast<SpecialBallController*>(ball)) continue;
            if (dynamic_cast<BallNormalController*>(ball)) ball->transform()->set_forward(forward);
        }
    }
    if (ballBuffResource.get()) ballBuffResource->transform()->set_localScale(Vector3::one() * changeAuraSize_ * (1.0f - r));
    if (r >= 1.0f) EndChange();
}

// Resetting the elapsed time stops UpdateObject from stepping further. The ball itself is removed
// only by the client whose turn it is; on the others just the visuals go here.
void SpecialBallController::EndChange() {
    changeElapsed_.reset();
    ClearResource(ballBuffResource);
    ClearResource(racketBuffResource);
    auto* director = GameManager();
    if (director && director->IsMyTurn()) {
        if (BallManager* balls = ballManager()) balls->Destroy(this);
    }
}

void SpecialBallController::Initialize() {
    BallNormalController::Initialize();
    changeElapsed_.reset();
    // Undoes the switch-off in DestorySpecialBall; a reused ball would otherwise pass through
    // everything.
    if (auto* collider = GetComponent<Engine::SphereCollider>()) collider->set_enabled(true);
}

// May come in the middle of a change, so the elapsed time and both visuals are cleared here as
// well as in EndChange.
void SpecialBallController::Release() {
    BallNormalController::Release();
    changeElapsed_.reset();
    ClearResource(ballBuffResource);
    ClearResource(racketBuffResource);
    SpecialMoveEffect.reset();
    ballBuffLoopSE.Stop();
    momentHidTrails_ = false;
}

void SpecialBallController::SetAurasActive(bool active) {
    for (BulletResourceBaseController* aura : {ballBuffResource.get(), racketBuffResource.get()}) {
        if (aura) aura->sceneObject()->SetActive(active);
    }
}

void SpecialBallController::OnStartTeamSkill() {
    BallNormalController::OnStartTeamSkill();
    ballBuffLoopSE.Stop();
    if (momentHidTrails_) ShowTrails();
    // Cleared once used, so a later team skill doesn't show trails that something else has hidden.
    momentHidTrails_ = false;
    transform()->set_localScale(Vector3::one());
    SetAurasActive(false);
}

void SpecialBallController::OnStartBulletTime() {
    BallNormalController::OnStartBulletTime();
    ballBuffLoopSE.Stop();
}

void SpecialBallController::OnFinishBallReturn() {
    BallNormalController::OnFinishBallReturn();
    SetAurasActive(true);
}

// The change steps after the normal update, so one that begins during that update gets its first
// step in the same frame.
void SpecialBallController::UpdateObject(float deltaTime) {
    BallNormalController::UpdateObject(deltaTime);
    if (changeElapsed_) StepChange(deltaTime);
}

}  // namespace Ovani
