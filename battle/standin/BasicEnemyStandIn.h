#pragma once
// The basic enemy until the enemy kinds come: a character of the players' base with a life, an
// attribute, its place in the formation and its turn attacks. The room's damage events take its
// life; at none it dies and leaves the field at the end of the frame, on every client alike.
// Each enemy turn lowers its countdowns; an attack whose countdown is below 1 is due, and once
// started its countdown begins again from the attack's interval.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/field/InterruptedRecords.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/ports/FormationRecordPorts.h"
#include "battle/player/CharacterBaseController.h"
#include "battle/ports/EnemyTurnPorts.h"
#include "battle/ports/ObstacleOwnerPorts.h"
#include "engine/core/Guid.h"
#include "engine/math/Vector.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/events/EventRecords.h"
#include "net/room/tables/WaveTables.h"

namespace Ovani {
class ObstacleObjectBaseController;
}

namespace Ovani::Battle {

class BasicEnemyStandIn : public CharacterBaseController,
                                public virtual Network::Ports::IEnemy,
                                public BattlePorts::ITurnAttackEnemy,
                                public BattlePorts::IResumedEnemy,
                                public BattlePorts::IObstacleOwner {
public:
    struct TurnAttack {
        Table::EnemyTurnAttackInfo info;
        int32_t count = 0;
    };

    AttributeID attribute = AttributeID::None;
    int32_t groupIndex = 0, rootIndex = 0;
    std::vector<TurnAttack> turnAttacks;
    // What its set-up decided from the wave and its kind: boss, clear target, its children.
    BossMarking bossMarking;
    EnemyChildCreation childCreation = EnemyChildCreation::None;
    // The kind it stands for (its master parameter's enemy id) and what its creation record and
    // formation slot gave it.
    ObjectID kind = ObjectID::Invalid;
    uint32_t enemyParameterTableID = 0, level = 1, levelAtk = 1;
    bool isMovePaused = false;
    int32_t objectRandSeed = 0;
    // The enemy's flag set, kept whole in its suspend record (bits below).
    int32_t enemyFlags = 0;
    static constexpr int32_t kFlagDisAppeared = 2;
    static constexpr int32_t kFlagAttachTargetMarker = 65536;
    static constexpr int32_t kFlagProcessingActiveSkill = 262144;
    static constexpr int32_t kFlagWaveClearTarget = 131072;
    static constexpr int32_t kFlagAddObstacle = 268435456;
    static constexpr int32_t kFlagHideObstacle = 536870912;
    std::optional<Table::MoveParamItem> moveParamItem;
    Table::UIntList obstacleTableIDs, reserveObstacleIDs;
    Table::List<Table::EnemyObstacleInfo> obstacleInfos;
    Table::List<Table::EnemyActiveAttackInfo> activeAttackInfos;
    Table::List<Table::EnemyObjectChildIDInfo> childIdInfos;
    // One empty work entry per turn attack, as the formation's backup reads them.
    std::vector<EnemyTurnAttackWork> turnAttackWorks;
    Engine::Vector3 childOffsetPosition;
    // A child: the parent it was linked to. A parent: its own life and its children's.
    Engine::Guid parentGuid;
    // The bullet that carries its deck attack.
    Engine::Guid deckAttackBullet;
    // The resume's notices it has heard, in order: "created", "formation added", "appear finished".
    std::vector<const char*> resumeNotices;
    // A child hides its life gauge as its kind's master row says; the others show one.
    bool isHideLifeGauge = false;
    // Its appearances: it stands on the field at once, waiting, with its target marker, its
    // countdown numbers and its obstacles.
    int32_t appearCount = 0;
    void Appear() override;
    // What its appearance brings: its target marker, its countdown numbers from their
    // intervals and its obstacles (a formation enemy gets them at its set-up).
    void AppearContent();
    // --- its marks on the battle screen (the enemy manager stand-in lists the markers): a
    // wave-clear target carries a target marker; each turn attack shows its countdown.
    bool IsAttachTargetMarker() const { return (enemyFlags & kFlagAttachTargetMarker) != 0; }
    void SetTargetMarker();
    void RemoveTargetMarker();
    struct CountNumber {
        int32_t shown = 0;
        bool active = false;
    };
    // One number per turn attack; none until it first appears.
    std::optional<std::vector<CountNumber>> countNumbers;
    // The countdowns came from a suspend record: the numbers show them as they stood.
    bool isInterruptedTurnAttackUIAdd = false;
    void ReappearTurnAttack();
    void ShowCount(size_t index);
    // Once a resumed enemy has joined the formations: its obstacles placed again (a hidden one
    // hidden again), its target marker and its countdown numbers rebuilt.
    void NotifyFinishedEnemyPositionManagerAdd();
    // --- its obstacles (ObjectSetUpStandIns.cpp): the turn player's client places those of its
    // slot (its wave entries, else its table ids) as its children; each client then records them.
    // The obstacle an enemy skill gave it (0: none).
    uint32_t skillAddObstacleTableID = 0;
    bool addObstacle = false, hideObstacle = false;
    // Set while a resume places its obstacles again: each is marked resumed instead.
    bool isObstacleResume = false;
    bool IsHideObstacle() const override { return hideObstacle; }
    void HideObstacle(bool isHide) override {
        if (addObstacle && hideObstacle != isHide) hideObstacle = isHide;
    }
    void EntryObstacles();
    // Resumed: the obstacle a skill gave it, else its own, made again (not for one saved gone).
    void EntryResumedObstacles();
    void EntryObstacle(uint32_t obstacleTableID, const ObstacleInfoParam& info);
    void AddObstacleTableID(uint32_t obstacleTableID, ObstacleObjectBaseController& obstacle);

    // Its life, attribute, place and attacks, each attack's countdown starting at its interval.
    void SetUp(int32_t lifeMax, AttributeID attributeId, int32_t group, int32_t root,
               const std::vector<Table::EnemyTurnAttackInfo>& attacks);
    // One enemy turn: every countdown one lower (never below 0); whether an attack is due.
    bool DecTurnAttackCount();

    // --- the enemy turn
    Engine::Guid guid() const override { return ObjectBaseController::guid(); }
    int32_t enemyGroupIndex() const override { return groupIndex; }
    int32_t enemyRootIndex() const override { return rootIndex; }
    std::vector<TurnAttackInfo> GetTurnAttackInfos() const override;
    void OnTurnAttack(int32_t index, bool isDeckHPAttack, bool isStrongAttack, bool isTurnAttackChenge) override;
    bool isDeckHpAttack = false, isStrongAttack = false;

    // --- hits
    void set_damageEffectType(DamageEffectType) override {}
    void ApplyRandaDamage(int32_t damage, bool isCritical, bool isKill) override;
    // --- the damage rules an enemy kind sets
    // A guarding enemy turns away the hits that come at its front (from the half it faces), and
    // every hit that is forced to count as coming from its guarded side.
    bool isGuardFront = false;
    int32_t guardCount = 0;  // guard notices shown
    bool IsDefenceable(Engine::Vector3& direction, bool isDirectionForceHit) override;
    void OnDamageGuard() override { ++guardCount; }
    DamageChangeRate damageChange;
    DamageChangeRate damageChangeRate() const override { return damageChange; }
    // Balls bounce off it unless they pierce; it resists no piercing, speeds nothing up and
    // gives no special-shot charge, until a kind says otherwise.
    bool isReflect = true, isImmuneTransfix = false, isAcceleration = false;
    int32_t penetrationLevel = 0;
    uint32_t chargeValue = 0;
    bool IsReflect() const override { return isReflect; }
    bool IsImmuneTransfix() const override { return isImmuneTransfix; }
    int32_t PenetrationLevel() const override { return penetrationLevel; }
    bool IsAcceleration() const override { return isAcceleration; }
    uint32_t ssChargeValue() const override { return chargeValue; }
    // Its hits show as a plain enemy's, until a kind says otherwise; the balls that touched it.
    bool isBumper = false, hitStopDisabled = false, hitEffectDisabled = false;
    int32_t hitAffects = 0;
    bool IsBumper() const override { return isBumper; }
    bool isHitStopDisable() const override { return hitStopDisabled; }
    bool isHitEffectDisable() const override { return hitEffectDisabled; }
    void HitAffect(Network::Ports::IBall&) override { ++hitAffects; }

    // --- the director's pauses it times: when its vanish starts, a weak enemy gives the length of
    // its death performance as the wave-clear pause; the last wave's boss gives the length of its
    // death event.
    bool isBoss = false;
    float deadPerformanceTime = 0.0f;
    float deadPerformanceDelay = 0.0f, whiteoutDuration = 0.0f, vanishDelay = 0.0f, vanishDuration = 0.0f;
    float deadPerformanceOffset = 0.0f;
    float BossDeathEventTime() const {
        return deadPerformanceDelay + whiteoutDuration + vanishDelay + vanishDuration - deadPerformanceOffset;
    }
    bool IsDisAppeared() const override { return IsState(ObjectState::Dead); }

    // A hit adds one to the director's combo with its damage (a character that takes no damage
    // adds nothing).
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    // Dies and leaves the field at the end of the frame; the formation's last enemy to die clears
    // the wave.
    void Dead(int32_t damage, const Engine::Vector3& force) override;
    // Leaving the field, it tells each of its obstacles to leave for good.
    void Disappear(bool afterRemove) override;
    void DisappearObstacles();
    void Release() override;

    // --- its attack buff: the turns it has left (0: none), its attack power without it and the
    // effect that shows it, made once, under the enemy.
    int32_t lastBuffTurnCount = 0;
    int32_t defaultAttackPower = 0;
    float targetMarkerScale = 1.0f;
    Network::Ports::IEffectItem* buffEffect = nullptr;
    void CreateBuffAttackEffect();

    // --- the suspend record (BasicEnemyStandInResume.cpp): its place in the formation, its
    // kind's row, its flags, its turn attacks' countdowns and its moves' progress go into the
    // record; a restored enemy takes its attacks from its own copy of the wave at that place,
    // then the countdowns, flags and moves from the record.
    // Whether the battle resumes in the enemies' turn (set before the record is read).
    bool isResumeInEnemyAttack = false;
    void SetResumeInEnemyAttack(bool inEnemyAttack) override { isResumeInEnemyAttack = inEnemyAttack; }
    std::optional<EnemyInterruptedData> enemyInterruptedData;
    void StackInterruptedData() override;
    void LoadInterruptedData(const std::string& originText) override;
    void SetInterruptedData() override;
    // Saved moving or acting: it goes on (waits when the battle resumes in the enemies' turn);
    // saved dead or vanishing: its life is gone and it leaves the field; otherwise it waits.
    void ChangeInterruptedObjectState() override;
    EnemyInterruptedData MakeInterruptedData() const;

protected:
    // Hittable as soon as it stands on the field; one handed out again by the pool starts alive,
    // with nothing of its last life.
    void Initialize() override;
    void Start() override;
};

}  // namespace Ovani::Battle
