#pragma once
// What a formation group reads and changes of an enemy registered with it: its place in the
// group, the flags of a random appearance, the life it comes back with, its turn attacks'
// progress and the moves the group makes it do. The enemy base provides it; the group's tests
// give small fakes.
#include <cstdint>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/math/Vector.h"
#include "net/room/events/EventRecords.h"
#include "net/room/tables/WaveTables.h"

namespace Ovani::Battle {

// The part of a silk hat a shuffled formation presents its changes through.
class ISilkHatAppearance {
public:
    virtual ~ISilkHatAppearance() = default;
    virtual void SetSilkHatAppear(const Engine::Vector3& beforePosition, bool isFirstAppear) = 0;
};

class IFormationEnemy {
public:
    virtual ~IFormationEnemy() = default;
    virtual Engine::Guid guid() const = 0;
    virtual ObjectID formationObjectID() const = 0;
    virtual int32_t formationLife() const = 0;
    virtual int32_t formationMaxLife() const = 0;
    virtual Engine::Vector3 formationPosition() const = 0;
    virtual int32_t formationRandSeed() const = 0;
    virtual void set_formationRandSeed(int32_t seed) = 0;

    // Its place: the group, the formation (root) it belongs to (-1 before it joins a group), its
    // position within the formation and its running number in the group.
    virtual int32_t enemyGroupIndex() const = 0;
    virtual int32_t enemyRootIndex() const = 0;
    virtual void set_enemyRootIndex(int32_t rootIndex) = 0;
    virtual int32_t enemyRootDataIndex() const = 0;
    virtual void set_enemyEntryIndex(int32_t entryIndex) = 0;

    virtual bool IsRandomEntry() const = 0;
    virtual void set_IsRandomEntry(bool on) = 0;
    virtual bool IsRandomDispOk() const = 0;
    virtual void set_IsRandomDispOk(bool on) = 0;
    virtual bool IsDisAppeared() const = 0;
    virtual bool IsLifeZero() const = 0;
    // It has taken its killing blow and plays out its death on the field (its after-death skill,
    // the final wave's event death), to leave on its own clock.
    virtual bool IsDying() const = 0;
    // It is down and will not come back: a revive leaves it to go.
    virtual bool IsPastRevive() const = 0;
    // It has taken its killing blow, whatever its death on this client has got to since (its
    // flight, its act after death, its vanish), the final wave's event death aside.
    virtual bool IsFelled() const = 0;
    virtual bool IsVanishing() const = 0;
    virtual bool IsDispBossGauge() const = 0;

    // The life it takes at its next appearance (used once, when 1 or more).
    virtual void set_AppearLife(int32_t life) = 0;
    virtual void set_IsUseReviveSE(bool on) = 0;

    // --- the moves a group makes: appear, leave (for good with afterRemove), stay hidden
    virtual void FormationAppear() = 0;
    virtual void FormationDisappear(bool afterRemove) = 0;
    virtual void SetVanishing() = 0;
    virtual void RemoveTargetMarker() = 0;
    virtual void EntryObstacle(uint32_t obstacleTableID) = 0;

    // --- its turn attacks' progress, which a boss carries from one formation to the next
    virtual void UpdateTurnAttackWork() = 0;
    virtual std::vector<EnemyTurnAttackWork> DuplicationTurnAttackWork() const = 0;
    // Takes the kept progress as its own (instead of starting its countdowns afresh).
    virtual void SetCarriedTurnAttackWorks(const std::vector<EnemyTurnAttackWork>& works) = 0;
    // A resumed enemy takes its formation slot's turn and active attacks again.
    virtual void SetFormationAttackInfos(const Table::EnemyPositionInfo& info) = 0;
    // A silk hat picked by a shuffle learns where the last pick stood and whether it is the
    // shuffle's first showing; other kinds ignore it.
    virtual bool IsSilkHat() const { return false; }
    virtual void SetSilkHatAppear(const Engine::Vector3& beforePosition, bool isFirstAppear) {
        (void)beforePosition;
        (void)isFirstAppear;
    }
};

}  // namespace Ovani::Battle
