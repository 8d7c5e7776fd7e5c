/*
 * Runs two cameras and two lists of effect items through the opening: PlayCamera starts the
 * close-in, PlayTrigger the burst, PlayBall the rising ball and the upward turn. Both camera moves
 * share the start and end pose fields and moveTimer_, so starting one replaces the other. The
 * caller drives the camera move through UpdateTrigger, while the component's own Update runs the
 * burst timer that IsTriggerNext reads. Create must record the culling masks before PlayCamera
 * changes them, and Setup must make the effect items before they can be shown.
 */
#include "battle/skill/UnionVorchTriggerController.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "battle/field/BattleSound.h"
#include "battle/ports/UnionVorchPorts.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

namespace {

// What the object camera takes over from the scenery camera while it closes in.
constexpr std::array<std::string_view, 5> kObjectLayers{"Enemy", "Player", "Bullet", "Ball", "TransparentFX"};

int32_t ObjectLayerMask() {
    int32_t mask = 0;
    for (std::string_view name : kObjectLayers) {
        const int layer = Engine::LayerMask::NameToLayer(name);
        // A name without a layer gives a negative number, which must not be used as a shift count.
        // Layers 8 and 9 alone would give 256 | 512 = 768.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

void ShowCamera(Engine::Camera* camera, bool active) {
    if (camera) camera->sceneObject()->SetActive(active);
}

}  // namespace

UnionVorchTriggerController* UnionVorchTriggerController::Build(Engine::SceneObject& root) {
    auto* trigger = root.AddComponent<UnionVorchTriggerController>();
    Engine::Scene& scene = *root.scene();
    const auto camera = [&](const char* name, int32_t mask) {
        Engine::SceneObject* o = scene.CreateObject(name);
        o->SetParent(&root, false);
        auto* c = o->AddComponent<Engine::Camera>();
        c->fieldOfView = 45.0f;
        c->cullingMask = mask;
        return c;
    };
    // The scenery camera draws everything but what the object camera takes over as it closes in.
    trigger->targetCamera = camera("TargetCamera", -1);
    // With mask 0 this camera draws nothing until PlayCamera gives it the object layers.
    trigger->objectTargetCamera = camera("ObjectTargetCamera", 0);
    // Comes after both cameras are assigned, because Create reads their masks and hides them
    // through these two references.
    trigger->Create();
    return trigger;
}

void UnionVorchTriggerController::Create() {
    if (Engine::Camera* c = targetCamera.get()) defaultCullingMask_ = c->cullingMask;
    if (Engine::Camera* c = objectTargetCamera.get()) defaultObjectCullingMask_ = c->cullingMask;
    ShowCamera(targetCamera.get(), false);
    ShowCamera(objectTargetCamera.get(), false);
    triggerShown_ = false;
}

// Without an effect manager the list stays empty, and an effect that could not be created is left
// out. The result can therefore be shorter than `ids`, but it holds no null, which Place, Stop and
// AnyPlaying rely on.
UnionVorchTriggerController::Items UnionVorchTriggerController::Make(const std::vector<EffectID>& ids) {
    Items items;
    auto* effects = sceneObject()->world().Find<Network::Ports::IEffectManager>();
    if (!effects) return items;
    for (EffectID id : ids) {
        if (auto* item = effects->Create(id, Engine::Vector3(), Engine::Vector3(), Engine::Vector3::one(), "TransparentFX")) {
            items.push_back(item);
        }
    }
    return items;
}

void UnionVorchTriggerController::Setup() {
    // Made once: the performance replays the same items every time.
    if (effectItems_.empty()) effectItems_ = Make(effectLists);
    if (ballEffectItems_.empty()) ballEffectItems_ = Make(ballEffectLists);
    StopTrigger();
    StopBall();
    isBallFocus_ = false;
}

void UnionVorchTriggerController::SetActive(bool active) {
    sceneObject()->SetActive(active);
    ShowCamera(targetCamera.get(), active);
    ShowCamera(objectTargetCamera.get(), active);
    if (active) return;
    // OR adds back the layers PlayCamera took away and leaves the other bits as they are.
    if (Engine::Camera* c = targetCamera.get()) c->cullingMask |= defaultCullingMask_;
    if (Engine::Camera* c = objectTargetCamera.get()) c->cullingMask |= defaultObjectCullingMask_;
}

void UnionVorchTriggerController::CameraCullingMaskDefault() {
    if (Engine::Camera* c = targetCamera.get()) c->cullingMask |= defaultCullingMask_;
}

void UnionVorchTriggerController::PlayCamera(const Engine::Camera* gameCamera, const Engine::Vector3& ballPosition) {
    const int32_t objects = ObjectLayerMask();
    Engine::Camera* scenery = targetCamera.get();
    Engine::Camera* object = objectTargetCamera.get();
    // The object layers move from one camera to the other, so the two together still draw them
    // once.
    if (scenery) scenery->cullingMask &= ~objects;
    if (object) object->cullingMask |= objects;
    const Engine::Transform* from = gameCamera ? gameCamera->sceneObject()->transform() : nullptr;
    // Without a game camera the move starts at the origin, unrotated, with a field of view of 45.
    startPosition_ = from ? from->position() : Engine::Vector3();
    startRotation_ = from ? from->rotation() : Engine::Quaternion::identity();
    startFov_ = gameCamera ? gameCamera->fieldOfView : 45.0f;
    endFov_ = 45.0f;
    for (Engine::Camera* c : {scenery, object}) {
        if (!c) continue;
        c->fieldOfView = startFov_;
        c->sceneObject()->transform()->set_position(startPosition_);
        c->sceneObject()->transform()->set_rotation(startRotation_);
    }
    // Just short of the ball, looking along the line from the game camera to it.
    const Engine::Vector3 toBall = (ballPosition - startPosition_).normalized();
    // The rate is a distance, since toBall has length 1: from z = 0 to a ball at z = 10, a rate of
    // 1 stops the camera at z = 9.
    endPosition_ = ballPosition - toBall * cameraPositionNearRate;
    endRotation_ = Engine::Quaternion::LookRotation(toBall, Engine::Vector3::up());
    isBallFocus_ = false;
    StartMove(cameraMoveTime);
}

void UnionVorchTriggerController::StartMove(float time) { moveTimer_.emplace(time, false, 0.0f); }

void UnionVorchTriggerController::UpdateTrigger(float deltaTime, const Engine::Color& filterColor) {
    if (moveTimer_) {
        float rate = moveTimer_->Update(deltaTime);
        if (moveTimer_->IsFinished()) {
            moveTimer_.reset();
            // The last step is forced to the full rate, so the cameras land exactly on the end
            // pose. The timer is already cleared, and IsMoveCamera turns false within this same
            // call.
            rate = 1.0f;
        }
        const Engine::Vector3 at = Engine::Vector3::Lerp(startPosition_, endPosition_, rate);
        const Engine::Quaternion turn = Engine::Quaternion::Slerp(startRotation_, endRotation_, rate);
        for (Engine::Camera* c : {targetCamera.get(), objectTargetCamera.get()}) {
            if (!c) continue;
            c->sceneObject()->transform()->set_position(at);
            c->sceneObject()->transform()->set_rotation(turn);
            // Only the close-in changes the field of view: from 60 to 45 it stands at 52.5
            // halfway.
            if (!isBallFocus_) c->fieldOfView = startFov_ + (endFov_ - startFov_) * rate;
        }
    }
    UpdateFilterColor(filterColor);
}

void UnionVorchTriggerController::Place(Items& items, const Engine::Vector3& position) {
    for (Network::Ports::IEffectItem* item : items) {
        item->SetPosition(position);
        item->SetActive(true);
        item->Play();
    }
}

void UnionVorchTriggerController::Stop(Items& items) {
    for (Network::Ports::IEffectItem* item : items) {
        item->Stop();
        item->SetActive(false);
    }
}

// False for an empty list, so a burst or ball without effect items counts as not playing.
bool UnionVorchTriggerController::AnyPlaying(const Items& items) {
    return std::any_of(items.begin(), items.end(), [](const Network::Ports::IEffectItem* i) { return !i->isStop(); });
}

void UnionVorchTriggerController::PlayTrigger(const Engine::Vector3& position) {
    triggerShown_ = true;
    Place(effectItems_, position);
    triggerDuration_ = 0.0f;
    if (const auto* durations = sceneObject()->world().Find<BattlePorts::IEffectDurations>()) {
        // The longest effect sets the length of the burst; without the durations port it stays 0.
        for (EffectID id : effectLists) triggerDuration_ = std::max(triggerDuration_, durations->GetDuration(id));
    }
    // The rising ball follows a little before the burst has played out (at once for a short one).
    playTriggerTimer_.emplace(std::max(0.0f, triggerDuration_ - triggerAdjustTime), false, 0.0f);
    StopBall();
}

void UnionVorchTriggerController::StopTrigger() {
    triggerShown_ = false;
    Stop(effectItems_);
}

bool UnionVorchTriggerController::IsPlayingTrigger() const { return AnyPlaying(effectItems_); }

void UnionVorchTriggerController::UpdateBurst(float deltaTime) {
    if (!playTriggerTimer_) return;
    playTriggerTimer_->Update(deltaTime);
    // Clearing the timer is the signal itself: IsTriggerNext is true whenever no burst timer is
    // set.
    if (playTriggerTimer_->IsFinished()) playTriggerTimer_.reset();
}

void UnionVorchTriggerController::Update() { UpdateBurst(Engine::Time::deltaTime()); }

void UnionVorchTriggerController::PlayBall(const Engine::Vector3& position) {
    // Sounds only when the ball goes from hidden to shown. A repeated call moves the effects
    // silently until StopBall, which PlayTrigger also calls, clears the flag.
    if (!ballShown_) PlaySE(kBallFlyHighSound, 1.0f);
    ballShown_ = true;
    Place(ballEffectItems_, position);
    // The cameras turn up after the rising ball from where they stand, keeping their field of view.
    const Engine::Camera* scenery = targetCamera.get();
    const Engine::Transform* from = scenery ? scenery->sceneObject()->transform() : nullptr;
    // With no scenery camera the turn starts from the end pose of the last move, so this must be
    // read before the end fields are overwritten below.
    startPosition_ = from ? from->position() : endPosition_;
    startRotation_ = from ? from->rotation() : endRotation_;
    if (Engine::Camera* object = objectTargetCamera.get()) {
        object->sceneObject()->transform()->set_position(startPosition_);
        object->sceneObject()->transform()->set_rotation(startRotation_);
    }
    // With equal start and end positions the shared move in UpdateTrigger only rotates the
    // cameras.
    endPosition_ = startPosition_;
    // The angle is added to the pitch the last move ended with: at -70, an end pitch of 10 degrees
    // becomes -60.
    endRotation_ = Engine::Quaternion::Euler(endRotation_.eulerAngles() + Engine::Vector3(focusCameraAngle, 0.0f, 0.0f));
    StartMove(focusCameraTime);
    isBallFocus_ = true;
}

void UnionVorchTriggerController::StopBall() {
    ballShown_ = false;
    Stop(ballEffectItems_);
}

bool UnionVorchTriggerController::IsPlayingBall() const { return AnyPlaying(ballEffectItems_); }

}  // namespace Ovani::Battle
