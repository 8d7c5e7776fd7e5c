#pragma once
// What the battle's card manager needs of the battle above it: the quest's battle cards and the
// turn card, the special-shot gauge and the fast-shot flag (the director), the card items on the
// field (the item manager), and the card views of the battle screen. Each is provided to the
// world by the folder that implements it; outside a battle there are none.
#include <cstdint>
#include <span>

namespace Ovani::Battle::Ports {

// One battle card (the quest data's InGameUserCard) as the card manager reads it.
struct BattleCardInfo {
    uint32_t CardID = 0;           // the master card id
    int32_t ObjectID = 0;          // the object of its card item
    uint32_t SpecialMoveCost = 0;  // the gauge cost of its special move
};

class ICardBattle {
public:
    virtual ~ICardBattle() = default;
    // The battle cards in card-index order, valid until the next call.
    virtual std::span<const BattleCardInfo> InGameCards() const = 0;
    // The card index of the turn.
    virtual int32_t TurnCardIndex() const = 0;
    // The current shot is a fast shot (the ball manager's flag).
    virtual bool IsFastShot() const = 0;
    // Spends full gauge segments; false (spending nothing) when short or not allowed.
    virtual bool UseSpecialShotGauge(int32_t cost, bool isReturnShot) = 0;
};

// The item manager's card items (skill panels).
class ICardItems {
public:
    virtual ~ICardItems() = default;
    virtual bool IsAppearItem() const = 0;
    // The card item positions of the current wave.
    virtual int32_t SkillItemPositionCount() const = 0;
    // On the turn owner only, while items may appear: a card item of the card at the combo
    // position (negative index), the next-item position after a fast shot, or the manager's own.
    virtual void CreateSkill(uint32_t cardID, int32_t objectID, int32_t cardIndex, int32_t positionIndex,
                             bool startPositionCard, bool effectOnly) = 0;
    // The object id of the skill panel whose pickup runs (the last one taken), 0 before any.
    virtual void set_currentSkillID(int32_t /*objectID*/) {}
    virtual int32_t currentSkillID() const { return 0; }
};

// The card panels of the battle screen (InGameUIManager::GetUICard).
class ICardViews {
public:
    virtual ~ICardViews() = default;
    virtual void UpdateSSGauge(int32_t cardIndex, int32_t useGaugeNumber, bool isTurnCard) = 0;
    virtual void SetEnableIconView(int32_t cardIndex, bool enable) = 0;
};

}  // namespace Ovani::Battle::Ports
