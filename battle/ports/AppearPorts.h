#pragma once
// What the director's appearance states ask of the enemy manager, the formations and the item
// manager: the wave's formations and item spots, the appearance request and its end, the boss
// list, the enemies of one kind, the trigger-sign notice, the supply items and whether the skill
// panels have appeared. The enemy and item managers provide them to the world (today the
// stand-ins of battle/standin).
#include <cstdint>
#include <functional>
#include <vector>

namespace Ovani {
class ObjectBaseController;
enum class ObjectID : int32_t;
namespace Table {
struct WaveItem;
}
}  // namespace Ovani

namespace Ovani::BattlePorts {

// Which enemies of the wave an appearance brings.
enum class EnemyAppearCondition : int32_t { All = 0, BossOnly = 1, WithoutBoss = 2, SilkHatOnly = 3, WithoutSilkHat = 4 };

class IEnemyAppear {
public:
    virtual ~IEnemyAppear() = default;
    // The formation manager's scene object takes part in the frame again.
    virtual void ActivateFormation() = 0;
    // For a boss-dead wave, the expected size of the boss list.
    virtual void CheckBossListCount() = 0;
    // One formation group per entity of the wave's formation table.
    virtual void SetupEnemyPosition(const Table::WaveItem& waveItem) = 0;
    // The record is read in place by what the appearance makes: a temporary one would not outlive them.
    void SetupEnemyPosition(const Table::WaveItem&& waveItem) = delete;
    // Starts an appearance (the turn player's client): the enemies are created through the object
    // registry on every client, and the appearance finishes in the manager's own update.
    virtual void Request(EnemyAppearCondition condition) = 0;
    virtual bool isRequest() const = 0;
    virtual bool isFinishAppear() const = 0;
    virtual void set_isFinishAppear(bool finished) = 0;
    // The live enemies of that kind, whatever their life, in list order.
    virtual std::vector<ObjectBaseController*> GetEnemiesByObjectID(ObjectID objectID) const = 0;
    virtual void NotifyGameStateInitEnemyActiveSkillTriggerSign() = 0;
    // Clears a requester's bit of the enemies' movement pause (0: every requester).
    virtual void MoveUnPausedAll(int32_t bitType) = 0;
    // The formations take the turn player's group positions again once they are sent.
    virtual void set_IsRecvPositionGroupParam(bool received) = 0;
    // Called as an appearance begins, on the client that brings the enemies on; an empty one
    // removes it.
    virtual void SetOnBeginAppear(std::function<void()> onBeginAppear) { (void)onBeginAppear; }
    // The player change has ended: the enemies' buff attacks are checked for the next turn.
    virtual void NotifyEndPlayerChange() {}
    // The union vorch's performance begins or ends (the charging enemies mute their loops).
    virtual void NotifyUnionVorchPerformance(bool isBegin) { (void)isBegin; }
    // The enemy kinds this manager brings on for the wave, when they differ from the kinds its
    // record names (empty: the record's own).
    virtual std::vector<ObjectID> WaveEnemyKinds(const Table::WaveItem& waveItem) const {
        (void)waveItem;
        return {};
    }
};

class IItemAppear {
public:
    virtual ~IItemAppear() = default;
    // The wave's supply-item spots and skill-panel positions (a wave without a supply table keeps
    // the previous wave's).
    virtual void SetupSupplyItemPosition(const Table::WaveItem& waveItem) = 0;
    // At most one random supply item, drawn and created by the turn player's client.
    virtual void CreateRandomSupplyItem() = 0;
    // One supply item of that kind where it is asked for, through the object registry.
    virtual void CreateSupplyItem(ObjectID objectID, float x, float y, float z) = 0;
    // Every skill panel on the field has finished appearing (true when there is none).
    virtual bool IsSkillItemAppeared() const = 0;
};

}  // namespace Ovani::BattlePorts
