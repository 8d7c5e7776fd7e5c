#pragma once
// The item holder: a field enemy that carries a supply item on its body. The turn player's
// client picks the item from the enemy's Param1 (thousands: 2 a special bonus, 3 a union soul;
// below 1000 in size a random kind, the bomb among them holding nothing) and asks the room for it
// as the holder's child; every client then hangs it on the holder's point. Killed, the holder
// gives the item to the players; leaving with its formation, it takes a waiting item away.
//
// A held item writes no suspend record: the resumed holder asks for its item again. It asks for
// the item its own record keeps (`holdItemObjectID`, `holdItem`), drawing nothing: a random
// holder's draw was the turn player's, and a second draw on the resuming client could hand it
// another item than the one it held. A record without those keys (an older file) draws anew.
#include <cstdint>
#include <optional>
#include <string>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/WithKindRecord.h"
#include "battle/field/InterruptedRecords.h"
#include "battle/field/PooledRef.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace Ovani::Battle {

enum class HoldItem : int32_t { Random = 0, Bomb = 1, SpecialBonus = 2, UnionSoul = 3, ItemMax = 4 };

// The holder's resume record: the item it holds (Invalid for none) and the kind that chose it.
struct ItemHolderInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "holdItemObjectID";
    ObjectID holdItemObjectID = ObjectID::Invalid;
    HoldItem holdItem = HoldItem::Random;
    OVANI_RECORD(ItemHolderInterruptedData, Base<EnemyInterruptedData>(),
                 Field("holdItemObjectID", &ItemHolderInterruptedData::holdItemObjectID),
                 Field("holdItem", &ItemHolderInterruptedData::holdItem));
};

class EnemyItemHolderController final : public WithKindRecord<EnemyBaseController, ItemHolderInterruptedData> {
public:
    static constexpr int32_t kObjectId = 133;
    static constexpr const char* kTemplateAddress = "enemy/itemholder";
    static constexpr const char* kModel = "enm001000301";
    static constexpr ObjectID kSpecialBonus = ObjectID(68), kUnionSoul = ObjectID(18);
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    const int32_t anim_appear, anim_move, anim_wait, anim_wait02, anim_damage, anim_dead, anim_attack;
    HoldItem holdItem = HoldItem::Random;
    float explosionScale = 1.0f;
    Engine::Ref<Engine::SceneObject> holdPoint;
    OVANI_REFS(EnemyItemHolderController, holdPoint)
    Engine::Vector3 holdPointOffset;
    ObjectID holdItemObjectID = ObjectID::Invalid;
    // Its item leaves the field without it only by a room's destroy (a tutorial's clearing): the
    // body may then come back as another item, which this must not give or take away.
    PooledRef<ObjectBaseController> itemObject;
    // Items asked for, for the look of the kind in tests.
    int32_t itemEntries = 0;

    EnemyItemHolderController();
    // On the turn player's client: picks the item and asks the room for it as a child.
    void EntryItem();
    // The same with the item already chosen (a resumed holder's, from its record).
    void EntryHeldItem();
    // Which item a parameter holds (Invalid: none), given the one held before; `draw` gives 1..3.
    static ObjectID ItemOf(int32_t param1, ObjectID before, int32_t draw);
    void AddChild(ObjectBaseController* child) override;
    void FillKindRecord(ItemHolderInterruptedData& record) override;
    void SetInterruptedData() override;
    void Start() override;
    void OnDestroy() override;
    int32_t GetWaitAnimeNameHash(int32_t variation) const override { return variation % 2 == 0 ? anim_wait : anim_wait02; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return anim_damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return anim_dead; }
    std::string DigestState() const override;

protected:
    void InitAppear() override;
    void InitMove() override;
    void InitWait() override;
    void InitDamage() override;
    void InitDead() override;
    void InitDisAppear() override;
    void InitTurnAttack() override;

private:
    void MakeSequencer();
    // The held item leaves the holder (unparented, no child of it any more) and is forgotten.
    void ReleaseItem();
};

}  // namespace Ovani::Battle
