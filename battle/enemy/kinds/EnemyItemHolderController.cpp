/*
 * Runs an enemy that carries one item on its body. On the turn player's client InitAppear, or a
 * resume without a record, picks the item id and asks the object manager for it; the new object
 * then arrives through AddChild, which hangs it on the hold point and keeps it as itemObject.
 * Choice (holdItemObjectID) and actual body (itemObject) are thus separate state, and the second
 * is set only once the child arrives. Death and disappearance both end in ReleaseItem, but the
 * first gives the item away and the second may destroy it.
 */
#include "battle/enemy/kinds/EnemyItemHolderController.h"

#include <fmt/format.h>

#include "battle/enemy/EnemyKindRecords.h"
#include "battle/enemy/TwoMotionSequencer.h"
#include "battle/enemy/kinds/ChargeBossParts.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "battle/field/ObjectManager.h"
#include "data/master/EnemyRecords.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;

namespace {

bool IsHoldable(ObjectID id) {
    return id == EnemyItemHolderController::kSpecialBonus || id == EnemyItemHolderController::kUnionSoul;
}

}  // namespace

Engine::SceneObject* EnemyItemHolderController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemyItemHolder", kModel,
                                         {Body::kAppear, Body::kMove, Body::kWait, Body::kWait02, Body::kDamage, Body::kDead,
                                          Body::kAttack});
    auto* kind = Body::AddKind<EnemyItemHolderController>(o);
    Engine::SceneObject* point = scene.CreateObject("HoldPoint");
    point->SetParent(o, false);
    point->transform()->set_localPosition(Engine::Vector3(0.0f, 1.2f, 0.0f));
    kind->holdPoint = point;
    return o;
}

EnemyItemHolderController::EnemyItemHolderController()
    : anim_appear(Body::MotionHash(kModel, "appear")),
      anim_move(Body::MotionHash(kModel, "move")),
      anim_wait(Body::MotionHash(kModel, "wait")),
      anim_wait02(Body::MotionHash(kModel, "wait02")),
      anim_damage(Body::MotionHash(kModel, "damage")),
      anim_dead(Body::MotionHash(kModel, "dead")),
      anim_attack(Body::MotionHash(kModel, "attack")) {}

void EnemyItemHolderController::MakeSequencer() {
    // Made at most once, so Start and SetInterruptedData can both call this in either order.
    if (!WaitMotionSequencer) {
        WaitMotionSequencer = TwoMotionSequencer::Make(this, anim_wait, anim_wait02, ObjectState::Wait, 0);
    }
}

void EnemyItemHolderController::Start() {
    EnemyBaseController::Start();
    MakeSequencer();
}

void EnemyItemHolderController::OnDestroy() {
    EnemyBaseController::OnDestroy();
    WaitMotionSequencer.reset();
}

ObjectID EnemyItemHolderController::ItemOf(int32_t param1, ObjectID before, int32_t draw) {
    // A size below 1000 uses the draw, since dividing would truncate it to 0. Otherwise the
    // thousands decide: 2500 gives 2, a special bonus, 3000 gives 3, a union soul, and -1000 gives
    // -1, which matches neither.
    const auto kind = (param1 > -1000 && param1 < 1000) ? static_cast<HoldItem>(draw) : static_cast<HoldItem>(param1 / 1000);
    if (kind == HoldItem::SpecialBonus) return kSpecialBonus;
    if (kind == HoldItem::UnionSoul) return kUnionSoul;
    // Other kinds, the bomb among them, keep the earlier item if it is holdable; with Invalid
    // before, the result is Invalid.
    return IsHoldable(before) ? before : ObjectID::Invalid;
}

void EnemyItemHolderController::EntryItem() {
    if (!ChargeBoss::IsMyTurn(*this)) return;
    // A missing Parameter counts as 0 and so leads to the random draw.
    const int32_t param1 = Parameter ? Parameter->Param1 : 0;
    // Drawn on the turn player's client alone, so from its local source: the room's create
    // event carries the result to the others.
    const int32_t draw = Engine::LocalRandom::Current().Range(1, 4);
    const ObjectID before = holdItemObjectID;
    holdItemObjectID = ItemOf(param1, before, draw);
    // Repeats the choice made in ItemOf with the same draw, so that the kind saved by
    // FillKindRecord agrees with the item id.
    holdItem = (param1 > -1000 && param1 < 1000) ? static_cast<HoldItem>(draw) : static_cast<HoldItem>(param1 / 1000);
    EntryHeldItem();
}

void EnemyItemHolderController::EntryHeldItem() {
    if (!ChargeBoss::IsMyTurn(*this) || !IsHoldable(holdItemObjectID)) return;
    ObjectManager* registry = objectManager();
    if (!registry) return;
    // Counts requests, before any child has arrived.
    ++itemEntries;
    registry->EntryChild(this, holdItemObjectID, ObjectTypeID::Item, Engine::Vector3(), Engine::Vector3(), 0, std::nullopt);
}

void EnemyItemHolderController::AddChild(ObjectBaseController* child) {
    EnemyBaseController::AddChild(child);
    if (!child || !child->transformCache()) return;
    itemObject = child;
    Engine::Transform* t = child->transformCache();
    const Engine::Quaternion at = holdPoint ? holdPoint->transform()->rotation() : Engine::Quaternion::identity();
    // The child's rotation is taken as a world rotation and re-expressed in the hold point's
    // frame, so it must be worked out before the parent changes. With the point turned 90 degrees
    // about y and an unturned child, local is -90 degrees and the item still looks unturned.
    const Engine::Quaternion local = Engine::Quaternion::Inverse(at) * t->localRotation();
    t->SetParent(holdPoint ? holdPoint->transform() : transformCache(), false);
    t->set_localRotation(local);
    // Turning the offset by local makes it run along the item's own axes.
    t->set_localPosition(local * holdPointOffset);
}

void EnemyItemHolderController::ReleaseItem() {
    if (!itemObject) return;
    if (itemObject->transformCache()) itemObject->transformCache()->SetParent(nullptr, true);
    // RemoveChild needs the pointer, so itemObject is cleared only afterwards.
    RemoveChild(itemObject.get());
    itemObject = nullptr;
}

void EnemyItemHolderController::InitAppear() {
    EnemyBaseController::InitAppear();
    Body::Play(*this, anim_appear);
    EntryItem();
}

void EnemyItemHolderController::InitMove() {
    CharacterBaseController::InitMove();
    Body::Play(*this, anim_move);
}

void EnemyItemHolderController::InitWait() {
    CharacterBaseController::InitWait();
    if (WaitMotionSequencer) WaitMotionSequencer->Reset(true);
}

void EnemyItemHolderController::InitDamage() {
    EnemyBaseController::InitDamage();
    Body::Play(*this, anim_damage, blendTime);
}

void EnemyItemHolderController::InitDead() {
    EnemyBaseController::InitDead();
    Body::Play(*this, anim_dead, blendTime);
    if (!itemObject || !IsHoldable(itemObject->objectID)) return;
    // The players get it as if picked up without a ball.
    if (auto* item = dynamic_cast<Network::Ports::IItem*>(itemObject.get()); item && ChargeBoss::IsMyTurn(*this)) item->Get(nullptr);
    // Runs on every client, while the Get above is the turn player's alone; it follows Get so that
    // the item is still held when given.
    ReleaseItem();
}

void EnemyItemHolderController::InitDisAppear() {
    EnemyBaseController::InitDisAppear();
    Body::Play(*this, anim_wait, blendTime);
    if (!itemObject) return;
    // Kept as a plain pointer because ReleaseItem clears itemObject, and the checks below still
    // need the body.
    ObjectBaseController* held = itemObject.get();
    ReleaseItem();
    // Leaving with its formation, it takes a waiting item away.
    if (!ChargeBoss::IsMyTurn(*this) || !held->IsState(ObjectState::Wait) || !IsHoldable(held->objectID)) return;
    auto* items = sceneObject() ? sceneObject()->world().Find<Network::Ports::IItemManager>() : nullptr;
    if (auto* item = dynamic_cast<Network::Ports::IItem*>(held); items && item) items->Destroy(item);
}

void EnemyItemHolderController::InitTurnAttack() {
    EnemyBaseController::InitTurnAttack();
    if (IsDeckHPAttack()) Body::Play(*this, anim_attack);
}

void EnemyItemHolderController::FillKindRecord(ItemHolderInterruptedData& record) {
    record.holdItemObjectID = holdItemObjectID;
    record.holdItem = holdItem;
}

void EnemyItemHolderController::SetInterruptedData() {
    EnemyBaseController::SetInterruptedData();
    std::optional<ItemHolderInterruptedData> record;
    // Swapping empties kindRecord, so the record is used for one resume only, even if the next
    // line returns early.
    record.swap(kindRecord);
    if (IsDisAppeared() || IsVanishing()) return;
    MakeSequencer();
    if (!record) {
        EntryItem();
        return;
    }
    // The item it held, as chosen before the suspend; one it could never hold is the file's
    // fault, and it then holds nothing.
    const bool holdable = IsHoldable(record->holdItemObjectID);
    // Invalid is a normal record of a holder with nothing, so it is not logged.
    if (!holdable && record->holdItemObjectID != ObjectID::Invalid) {
        Engine::Debug::LogError(fmt::format("Item holder {}: its record's item {} is none it can hold; it holds nothing",
                                            guid().ToString(), static_cast<int32_t>(record->holdItemObjectID)));
    }
    holdItemObjectID = holdable ? record->holdItemObjectID : ObjectID::Invalid;
    const auto kind = static_cast<int32_t>(record->holdItem);
    // A kind outside 0 to 3 becomes Random; a Param1 of 5000, for one, would have stored 5.
    holdItem = kind >= 0 && kind < static_cast<int32_t>(HoldItem::ItemMax) ? record->holdItem : HoldItem::Random;
    EntryHeldItem();
}

// With a special bonus in hand the suffix is "|holder68"; with no body attached it is "|holder0",
// even if an item has been chosen.
std::string EnemyItemHolderController::DigestState() const {
    // What it holds as every client sees it (the choice itself is the turn player's alone).
    return EnemyBaseController::DigestState() +
           fmt::format("|holder{}", itemObject ? static_cast<int32_t>(itemObject->objectID) : 0);
}

}  // namespace Ovani::Battle
