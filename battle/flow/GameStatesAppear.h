#pragma once
// The field made ready for a turn's shots: after the enemies have appeared (the director's
// EnemyAppear and trigger-sign states), ItemAppear places the supply items and deals the turn's
// skill panels, and EnemyPrank lets the sealing enemies pick the panels they seal. Every step
// waits for the room's barrier first, so a late client performs the same steps in the same order;
// what is drawn at random is drawn on the turn player's client and reaches the others as data.
#include <cstdint>
#include <string_view>

#include "battle/flow/GameStates.h"
#include "net/ports/BattleIds.h"

namespace Ovani {

enum class ObjectID : int32_t;

enum class ItemAppearState : int32_t {
    Wait = 0, AppearSupplyItem = 1, AppearSupplyItemWait = 2, Appear = 3, AppearWait = 4, AppearNext = 5,
    AppearNextWait = 6, AppearNextOther = 7, AppearNextOtherWait = 8, EnemyPrank = 9, Exit = 10,
};
std::string_view OvaniBarrierTypeName(ItemAppearState);
std::string_view OvaniBarrierMemberName(ItemAppearState state);

enum class EnemyPrankState : int32_t { Wait = 0, EnableCheck = 1, ExecutionPrank = 2, CompleteWait = 3, ExitWait = 4, Exit = 5 };
std::string_view OvaniBarrierTypeName(EnemyPrankState);
std::string_view OvaniBarrierMemberName(EnemyPrankState state);

// The enemy kind that seals skill panels.
inline constexpr ObjectID kEnemySealedSkillPanel = static_cast<ObjectID>(223);

class GameStateItemAppear : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;

    ItemAppearState itemAppearState() const { return itemAppearState_; }
    // The supply items of this appearance exist already (kept across a resume by the snapshot).
    bool isAppearSupplyItem = false;

private:
    void AppearSupplyItem();
    // Leaves a panel-dealing wait once the panels stand and the room has reached the barrier.
    void WaitPanels(ItemAppearState barrier, ItemAppearState next);

    ItemAppearState itemAppearState_ = ItemAppearState::Wait;
};

class GameStateEnemyPrank : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;

    void SetEnebleFlgs(PrankList prank) { enablePrank_ |= static_cast<int32_t>(prank); }
    bool IsEnebleFlgs(int32_t flags) const { return (enablePrank_ & flags) == flags; }
    void SetCompleteFlgs(PrankList prank) { completePrank_ |= static_cast<int32_t>(prank); }
    EnemyPrankState enemyPrankState() const { return enemyPrankState_; }
    int32_t enablePrank() const { return enablePrank_; }
    int32_t completePrank() const { return completePrank_; }

private:
    // The turn player pairs the sealing enemies with the skill panels at random and sends the
    // pairs, an empty list included, so every client's wait completes.
    void ExecutionPrank();

    EnemyPrankState enemyPrankState_ = EnemyPrankState::Wait;
    int32_t enablePrank_ = 0;
    int32_t completePrank_ = 0;
};

}  // namespace Ovani
