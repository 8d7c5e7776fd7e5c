#include "battle/actuator/BulletParentBaseController.h"

#include <algorithm>

#include "battle/actuator/BulletManager.h"
#include "battle/field/TimeUtility.h"
#include "engine/core/GuidText.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

BulletParentBaseController::~BulletParentBaseController() { ForgetChildren(); }

void BulletParentBaseController::AddChild(ObjectBaseController* child) {
    BulletBaseController::AddChild(child);
    auto* bullet = dynamic_cast<BulletBaseController*>(child);
    if (!bullet) return;
    const auto gone = std::remove_if(ownChildren_.begin(), ownChildren_.end(), [this, bullet](BulletBaseController* c) {
        if (c == EmptiedSlot()) return true;
        if (c != bullet && c->parentObject.get() == this) return false;
        if (c->listedBy_ == this) c->listedBy_ = nullptr;
        return true;
    });
    ownChildren_.erase(gone, ownChildren_.end());
    // A bullet is in one parent's list at a time.
    if (bullet->listedBy_ && bullet->listedBy_ != this) bullet->listedBy_->DropChild(*bullet);
    bullet->listedBy_ = this;
    ownChildren_.push_back(bullet);
}

BulletBaseController* BulletParentBaseController::EmptiedSlot() {
    // Made once and kept to the process's end: a list may still point at it as the last world
    // goes, and it belongs to no world, so nothing about it is ever written after its making.
    static BulletBaseController* const slot = new BulletBaseController();
    return slot;
}

void BulletParentBaseController::DropChild(const BulletBaseController& child) {
    for (BulletBaseController*& c : ownChildren_) {
        if (c == &child) c = EmptiedSlot();
    }
}

void BulletParentBaseController::ForgetChildren() {
    for (BulletBaseController* c : ownChildren_) {
        if (c != EmptiedSlot() && c->listedBy_ == this) c->listedBy_ = nullptr;
    }
    ownChildren_.clear();
}

void BulletParentBaseController::Initialize() {
    BulletBaseController::Initialize();
    // Taken again from the pool: the children of its last life are not this one's.
    ForgetChildren();
    ClearChild();
}

const BulletCreateParam& BulletParentBaseController::ChildParam() {
    if (!BulletParameter) BulletParameter.emplace();
    // Over the text's own storage: a parent names itself at every volley.
    Engine::AssignGuidText(guid(), BulletParameter->GuidString);
    return *BulletParameter;
}

void BulletParentBaseController::CreateChild(int32_t playerSkillID, int32_t index, const Engine::Vector3& at,
                                             const Engine::Vector3& angles, const BulletCreateParam& param) {
    BulletManager* manager = sceneObject() ? BulletManager::Of(sceneObject()->world()) : nullptr;
    if (manager) manager->CreateBullet(static_cast<PlayerSkillID>(playerSkillID), index, at, angles, &param);
}

void BulletParentBaseController::CreateChild(int32_t index, const Engine::Vector3& at, const Engine::Vector3& angles,
                                             const BulletCreateParam& param) {
    CreateChild(static_cast<int32_t>(ShooterSubID), index, at, angles, param);
}

void BulletParentBaseController::EndChildren() {
    // Ending a child may create or remove bullets: end a copy.
    for (BulletBaseController* child : ChildList<BulletBaseController>()) child->DisAppear();
}

void BulletParentBaseController::ReleaseChildren(float interval, int32_t count,
                                                 const std::function<void(BulletBaseController&, int32_t)>& release) {
    const auto children = ChildList<BulletBaseController>();
    const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(children.size()));
    for (int32_t i = 0; i < n; ++i) {
        Engine::Ref<BulletBaseController> child(children[static_cast<size_t>(i)]);
        TimeUtility::SetTimer(
            interval * static_cast<float>(i), nullptr, nullptr,
            [this, child, i, release] {
                BulletBaseController* c = child.get();
                if (c && IsOwnChild(*c)) release(*c, i);
            },
            [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
    }
}

void BulletParentBaseController::Release() {
    const auto children = ChildList<BulletBaseController>();
    BulletBaseController::Release();
    for (BulletBaseController* child : children) child->DisAppear();
}

}  // namespace Ovani
