#include "battle/field/ObstacleObjectBase.h"

#include <fmt/format.h>

#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/TimeUtility.h"
#include "battle/ports/ObstacleOwnerPorts.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

void ObstacleObjectBaseController::Initialize() {
    ObjectBaseController::Initialize();
    // Nothing of the enemy that placed it last time.
    obstacleId = 0;
    obstacleInfo = ObstacleInfoParam{};
    parameter = ObstacleParameter{};
    lifeTurn = 0;
    IsRestore = IsResume = false;
    replaceTimer_ = nullptr;
    isFirstUpdate_ = true;
    isTakenOff_ = false;
}

void ObstacleObjectBaseController::SetObstacleParameter(uint32_t enemyObstacleId, const ObstacleParameter& values) {
    obstacleId = enemyObstacleId;
    parameter = values;
    lifeTurn = values.lifeTurn;
}

void ObstacleObjectBaseController::SetParentObject(ObjectBaseController* parent) {
    ObjectBaseController::SetParentObject(parent);
    // Carried by its enemy's transform, it stands where it is and moves as the enemy moves.
    if (parent && parameter.isParentFollow && parent->sceneObject()) sceneObject()->SetParent(parent->sceneObject(), true);
}

void ObstacleObjectBaseController::DetachFromParent() {
    ObjectBaseController* parent = parentObject.get();
    if (!parent) return;
    // Off its enemy's transform (back under the placement root), where it stands.
    ObjectManager* registry = objectManager();
    if (registry && parent->sceneObject() && sceneObject()->transform()->parent() == parent->sceneObject()->transform()) {
        if (Engine::SceneObject* root = registry->RootOf(ObjectTypeID::Placement)) sceneObject()->SetParent(root, true);
    }
    parent->RemoveChild(this);
    parentObject = nullptr;
}

BattlePorts::IObstacleOwner* ObstacleObjectBaseController::Owner() const {
    return dynamic_cast<BattlePorts::IObstacleOwner*>(parentObject.get());
}

bool ObstacleObjectBaseController::CheckExistsSameObstacle() {
    ObjectManager* registry = objectManager();
    ObjectBaseController* parent = parentObject.get();
    if (!parent) {
        isTakenOff_ = true;
        if (registry) registry->DestroyObjectLocal(this);
        return false;
    }
    for (ObjectBaseController* other : parent->ChildObjectArray()) {
        auto* held = dynamic_cast<ObstacleObjectBaseController*>(other);
        if (!held || held == this || held->objectID != objectID) continue;
        // Every client makes the same choice from the same event: the new one goes locally.
        isTakenOff_ = true;
        DetachFromParent();
        if (registry) registry->DestroyObjectLocal(this);
        if (held->IsState(ObjectState::DisAppear) && !held->isTakenOff_) held->ReplaceObstacle();
        return false;
    }
    return true;
}

void ObstacleObjectBaseController::ReplaceObstacle() {
    if (auto* director = GameManager(); director && replaceTimer_) director->StopTimer(replaceTimer_);
    replaceTimer_ = TimeUtility::SetTimer(
        replaceDuration, nullptr, [this](float rate) { SetObstacleScale(rate); },
        [this] {
            replaceTimer_ = nullptr;
            EnableCollider(true);
            SetObstacleScale(1.0f);
            isHit = true;
            Wait();
        },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void ObstacleObjectBaseController::SetObstacleScale(float sizeRate) {
    sceneObject()->transform()->set_localScale(Engine::Vector3(sizeRate, sizeRate, sizeRate));
}

void ObstacleObjectBaseController::EnableCollider(bool enabled) {
    if (Engine::Collider* c = collider()) c->set_enabled(enabled);
}

void ObstacleObjectBaseController::Appear() {
    if (BattlePorts::IObstacleOwner* owner = Owner()) {
        if (IsResume && owner->IsHideObstacle()) {
            if (!CheckResumeExitState()) return;
            IsResume = false;
            // Hidden when the battle was saved: it goes back to the stash, hidden, and waits there
            // for the next restore (the mark is set already, so the stash itself hides nothing).
            auto* placements = sceneObject()->world().Find<Network::Ports::IPlacementObjectManager>();
            if (placements) placements->StashObstacle(this);
            if (!IsState(ObjectState::DisAppear)) {
                isHit = false;
                EnableCollider(false);
                SetObstacleScale(0.0f);
                ClearObjectBaseFlags(Flag(ObjectBaseFlags::AfterRemove));
                stateMachine.SetState(ObjectState::DisAppear);
            }
            return;
        }
        IsResume = false;
        owner->HideObstacle(false);
    }
    stateMachine.SetState(ObjectState::Appear);
}

void ObstacleObjectBaseController::StandAtOnce() {
    if (!isFirstUpdate_) return;
    isFirstUpdate_ = false;
    if (obstacleId == 0 || isTakenOff_) return;
    Appear();
    // As its first update in the appearance does.
    if (IsState(ObjectState::Appear)) {
        isHit = true;
        Wait();
    }
}

void ObstacleObjectBaseController::InitAppear() {
    ObjectBaseController::InitAppear();
    if (auto* director = GameManager(); director && replaceTimer_) director->StopTimer(replaceTimer_);
    replaceTimer_ = nullptr;
    EnableCollider(true);
    SetObstacleScale(1.0f);
}

void ObstacleObjectBaseController::UpdateAppear(float deltaTime) {
    ObjectBaseController::UpdateAppear(deltaTime);
    // No grow-in of its own: it stands at once.
    isHit = true;
    Wait();
}

void ObstacleObjectBaseController::StateChange(ObjectState state, int32_t /*damage*/, const Engine::Vector3& /*addForce*/,
                                               bool afterRemove) {
    switch (state) {
        case ObjectState::Appear: Appear(); return;
        case ObjectState::DisAppear: Disappear(afterRemove); return;
        case ObjectState::Wait: Wait(); return;
        default: stateMachine.SetState(state); return;
    }
}

void ObstacleObjectBaseController::Disappear(bool afterRemove) {
    if (isTakenOff_) return;
    if (!afterRemove) {
        BattlePorts::IObstacleOwner* owner = Owner();
        if (owner && owner->IsHideObstacle()) return;
        if (owner) owner->HideObstacle(true);
    }
    SettingObjectBaseFlags(Flag(ObjectBaseFlags::AfterRemove), afterRemove);
    isHit = false;
    if (auto* director = GameManager(); director && replaceTimer_) director->StopTimer(replaceTimer_);
    replaceTimer_ = nullptr;
    EnableCollider(false);
    stateMachine.SetState(ObjectState::DisAppear);
    if (afterRemove) {
        DestroyObstacle();
    } else {
        // Hidden: no shrink of its own, it is gone from sight at once.
        SetObstacleScale(0.0f);
    }
}

void ObstacleObjectBaseController::DecreaseLifeTurn() {
    if (lifeTurn < 1) return;
    --lifeTurn;
    if (lifeTurn == 0) Disappear(true);
}

void ObstacleObjectBaseController::DestroyObstacle() {
    if (isTakenOff_) return;
    isTakenOff_ = true;
    ObjectManager* registry = objectManager();
    DetachFromParent();
    // The balls inside it leave it, undoing what it did to them.
    if (BallManager* balls = BallManager::Instance()) {
        for (BallBaseController* ball : balls->ControlBalls()) {
            if (ball) ball->ExitObstacle(this);
        }
    }
    // No disappearing of its own to wait for: it leaves at the end of the frame.
    if (registry) registry->Remove(this);
}

void ObstacleObjectBaseController::UpdateObject(float deltaTime) {
    if (isFirstUpdate_) {
        isFirstUpdate_ = false;
        // An enemy's obstacle appears at its first update once linked (a table object does not).
        if (obstacleId != 0 && !isTakenOff_) Appear();
    }
    ObjectBaseController::UpdateObject(deltaTime);
}

}  // namespace Ovani
