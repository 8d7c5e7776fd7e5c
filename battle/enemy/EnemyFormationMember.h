#pragma once
// An enemy on the field as its formation group sees it (IFormationEnemy over the enemy base). It
// holds the enemy weakly: an enemy gone from the field reads as disappeared at no life, and the
// group's moves on it do nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/field/PooledRef.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/FormationEnemy.h"
#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"

namespace Ovani::Battle {

class EnemyFormationMember final : public IFormationEnemy {
public:
    explicit EnemyFormationMember(EnemyBaseController& enemy) : enemy_(&enemy), guid_(enemy.guid()) {}
    // One for each enemy that joins a formation, battle after battle: a recycled block.
    static void* operator new(std::size_t size) { return Engine::RecycledFrames::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { Engine::RecycledFrames::Release(block, size); }
    EnemyBaseController* enemy() const { return enemy_.get(); }

    Engine::Guid guid() const override { return guid_; }
    ObjectID formationObjectID() const override;
    int32_t formationLife() const override;
    int32_t formationMaxLife() const override;
    Engine::Vector3 formationPosition() const override;
    int32_t formationRandSeed() const override;
    void set_formationRandSeed(int32_t seed) override;
    int32_t enemyGroupIndex() const override;
    int32_t enemyRootIndex() const override;
    void set_enemyRootIndex(int32_t rootIndex) override;
    int32_t enemyRootDataIndex() const override;
    void set_enemyEntryIndex(int32_t entryIndex) override;
    bool IsRandomEntry() const override { return Flag(EnemyFlags::RandomEntry); }
    void set_IsRandomEntry(bool on) override { SetFlag(EnemyFlags::RandomEntry, on); }
    bool IsRandomDispOk() const override { return Flag(EnemyFlags::RandomDispOk); }
    void set_IsRandomDispOk(bool on) override { SetFlag(EnemyFlags::RandomDispOk, on); }
    bool IsDisAppeared() const override;
    bool IsLifeZero() const override;
    bool IsDying() const override;
    bool IsPastRevive() const override;
    bool IsFelled() const override;
    bool IsVanishing() const override { return Flag(EnemyFlags::Vanishing); }
    bool IsDispBossGauge() const override;
    void set_AppearLife(int32_t life) override;
    void set_IsUseReviveSE(bool on) override;
    void FormationAppear() override;
    void FormationDisappear(bool afterRemove) override;
    void SetVanishing() override;
    void RemoveTargetMarker() override;
    void EntryObstacle(uint32_t obstacleTableID) override;
    void UpdateTurnAttackWork() override;
    std::vector<EnemyTurnAttackWork> DuplicationTurnAttackWork() const override;
    void SetCarriedTurnAttackWorks(const std::vector<EnemyTurnAttackWork>& works) override;
    void SetFormationAttackInfos(const Table::EnemyPositionInfo& info) override;
    bool IsSilkHat() const override;
    void SetSilkHatAppear(const Engine::Vector3& beforePosition, bool isFirstAppear) override;

private:
    bool Flag(EnemyFlags f) const;
    void SetFlag(EnemyFlags f, bool on);
    // The enemy it joined as: one killed and given back to its pool may come out again as
    // another enemy, of another group, while its old formation still lists it.
    PooledRef<EnemyBaseController> enemy_;
    Engine::Guid guid_;
};

}  // namespace Ovani::Battle
