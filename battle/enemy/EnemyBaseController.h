#pragma once
// EnemyBaseController: the base of every enemy on the field. Over the character base it adds the
// enemy's flag word, its parameter set-up from the master rows and its levels, its place in the
// formation, its turn attacks with their countdown numbers, the obstacles it owns, its target
// marker, its suspend record and the tuning each enemy asset may set (timings, locators,
// offsets). A kind derives from it, overrides the few virtual operations it changes and adds
// its animation (the clip hashes) and its gimmick; it is one file pair in enemy/kinds and one
// line in the enemy kind table.
//
// The room's damage events take its life; at none it dies and leaves the field at the end of
// the frame, on every client alike. Each enemy turn lowers its countdowns; an attack whose
// countdown is below 1 is due, and once started its countdown begins again from its interval.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/enemy/AttributeMaterials.h"
#include "battle/enemy/EnemyDamageCalculation.h"
#include "battle/enemy/EnemyDeathRules.h"
#include "battle/enemy/EnemyFlags.h"
#include "battle/enemy/EnemyRandaProgress.h"
#include "battle/enemy/EnemySlotLists.h"
#include "battle/enemy/EnemyTimer.h"
#include "battle/enemy/EnemyTurnAttack.h"
#include "battle/enemy/EnemyTurnAttackMotion.h"
#include "battle/enemy/TurnSkillMarks.h"
#include "battle/field/InterruptedRecords.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/player/CharacterBaseController.h"
#include "battle/ports/EnemyTurnPorts.h"
#include "battle/ports/FormationRecordPorts.h"
#include "battle/ports/ObstacleOwnerPorts.h"
#include "data/master/MasterTables.h"
#include "engine/math/Color.h"
#include "framework/StateMachine.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/events/EventRecords.h"
#include "net/room/tables/WaveTables.h"

namespace Engine {
class Scene;
class SceneObject;
class SimpleAnimator;
}  // namespace Engine

namespace Ovani::Master {
struct EnemyParameter;
}

namespace Ovani {
class ObstacleObjectBaseController;
}

namespace Ovani::Battle::Ports {
class IEnemyIcon;
}

namespace Ovani::Battle {

class EnemyManager;
class TargetMarkerController;
class TwoMotionSequencer;
// The deck-HP bullet's display times, as its shooter gives them.
struct DeckHpAttackTimes {
    uint32_t turnSkillTableID = 0;
    float chargeDispTime = 1.2f, shotStartTime = 1.0f, strongChargeDispTime = 1.2f, strongShotStartTime = 1.0f;
};

class EnemyBaseController : public CharacterBaseController,
                            public virtual Network::Ports::IEnemy,
                            public BattlePorts::ITurnAttackEnemy,
                            public BattlePorts::IResumedEnemy,
                            public BattlePorts::IObstacleOwner {
public:
    // Which of the enemy's three attack locators.
    enum class LocatorType : int32_t { None = 0, Attack = 1, StrongAttack = 2, TurnSkill = 3 };

    // The base enemy's template: a box body on the enemy layer with an animator holding its
    // clips at the compiled lengths, so clip ends come round headless.
    static constexpr const char* kTemplateAddress = "enemy/base";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    // The name of the base template's own material.
    static constexpr const char* kAssetMaterial = "Enemy_Base";
    // The clips of the base template, by name; a kind's template may carry others.
    static constexpr const char* kWaitClip = "Wait";
    static constexpr const char* kDamageClip = "Damage";
    static constexpr const char* kDeadClip = "Dead";

    // ----- the flag word (saved whole)
    int32_t enemyFlags = 0;
    bool IsEnemyFlags(EnemyFlags flags) const { return (enemyFlags & Bits(flags)) == Bits(flags); }
    void SetEnemyFlags(EnemyFlags flags) { enemyFlags |= Bits(flags); }
    void ClearEnemyFlags(EnemyFlags flags) { enemyFlags &= ~Bits(flags); }
    void SettingEnemyFlags(EnemyFlags flags, bool isFlagON) { isFlagON ? SetEnemyFlags(flags) : ClearEnemyFlags(flags); }
    int32_t EnemyFlagsData() const { return enemyFlags; }
    bool IsVanishing() const { return IsEnemyFlags(EnemyFlags::Vanishing); }
    bool IsWaveClearTarget() const { return IsEnemyFlags(EnemyFlags::WaveClearTarget); }
    bool IsHideLifeGauge() const { return IsEnemyFlags(EnemyFlags::HideLifeGauge); }
    bool IsHideDamageValue() const { return IsEnemyFlags(EnemyFlags::HideDamageValue); }
    bool IsNotBlowDead() const { return IsEnemyFlags(EnemyFlags::NotBlowDead); }
    bool IsDropTreasure() const { return IsEnemyFlags(EnemyFlags::DropTreasure); }
    bool IsDeckHPAttack() const { return IsEnemyFlags(EnemyFlags::DeckHPAttack); }
    bool IsStrongAttack() const { return IsEnemyFlags(EnemyFlags::StrongAttack); }

    // ----- its parameters: the master rows, levels and what the set-up took from them
    AttributeID attribute = AttributeID::None;
    // The kind it stands for (its master parameter's enemy id).
    ObjectID kind = ObjectID::Invalid;
    uint32_t enemyParameterTableID = 1, level = 1, levelAtk = 1;
    Master::Rec<Master::EnemyParameter> Parameter;
    uint32_t PenetrationLevelValue = 0, TargetLevel = 0;
    // Below 10 the enemy is no target of lock-on skills.
    bool IsNotAttacked() const { return TargetLevel < 10; }
    // Life, attack, attribute, gauge size and the master flags from the parameter row of
    // `enemyParameterTableID` and the enemy row it names, at `level` and `levelAtk`. A missing
    // row is logged and changes nothing: false.
    bool InitParameter();

    // ----- its place in the formation
    int32_t groupIndex = 0, rootIndex = 0;
    int32_t enemyEntryIndex = -1, enemyRootDataIndex = -1;
    // Its turn attacks' countdowns and their numbers (EnemyBaseTurnAttack.cpp).
    EnemyTurnAttack turnAttack;
    // What its set-up decided from the wave and its kind: boss, clear target, its children.
    BossMarking bossMarking;
    EnemyChildCreation childCreation = EnemyChildCreation::None;
    bool isMovePaused = false;
    int32_t objectRandSeed = 0;
    // Its slot's moves, in the wave's record.
    const Table::MoveParamItem* moveParamItem = nullptr;
    SlotList<uint32_t> obstacleTableIDs, reserveObstacleIDs;
    SlotList<Table::EnemyObstacleInfo> obstacleInfos;
    SlotList<Table::EnemyActiveAttackInfo> activeAttackInfos;
    SlotList<Table::EnemyObjectChildIDInfo> childIdInfos;
    // The parent's child entry this child was made from (its create record's `ChildEntryIndex`).
    int32_t childEntryIndex = 0;
    Engine::Vector3 childOffsetPosition;
    // A child: the parent it was linked to.
    Engine::Guid parentGuid;
    // The bullet that carries its deck attack.
    Engine::Guid deckAttackBullet;
    // The resume's notices it has heard, in order: "created", "formation added", "appear finished".
    std::vector<const char*> resumeNotices;
    // A child hides its life gauge as its kind's master row says; the others show one.
    bool isHideLifeGauge = false;
    // The life to appear with instead of the maximum (a boss's life carried into its next
    // formation), and the revive sound played once instead of the appear sound.
    int32_t AppearLife = 0;
    bool IsUseReviveSE = false;

    // ----- tuning of the enemy asset, at the compiled defaults
    float DeadTime = 0.3f;
    float AppearTime = 1.0f;
    float DisappearTime = 1.0f;
    float sleepTime = 5.0f;
    float blendTime = 0.2f;
    float reappearTime = 0.5f;
    float DeckHpAttackTime = 2.0f;
    float DeckHpStorngAttackTime = 5.0f;
    float turnAttackTime = 0.5f;
    float LocatorAttackDelayTime = 0.0f, LocatorStrongAttackDelayTime = 0.0f, LocatorTurnSkillDelayTime = 0.0f;
    float AttackChargeDispTime = 1.2f, AttackShotStartTime = 1.0f;
    float StrongAttackChargeDispTime = 1.2f, StrongAttackShotStartTime = 1.0f;
    // The attack locators, as offsets from the enemy (none: the enemy's own position).
    std::optional<Engine::Vector3> LocatorAttack, LocatorStrongAttack, LocatorTurnSkill;
    Engine::Vector3 appearEffectOffset, dispTargetOffset, dispSkillCountOffset;
    float moveSpeedInTurnSkill = 20.0f;
    bool isHitBallOnly = false, isComboCountDisable = false;
    // The world position of an attack locator; the enemy's own for None or a locator not set.
    Engine::Vector3 GetLocatorPosition(LocatorType type) const;
    float GetLocatorDelayTime(LocatorType type) const;

    // ----- animation: the kinds name their clips by hash (0: none)
    virtual int32_t GetWaitAnimeNameHash(int32_t /*variation*/) const { return 0; }
    virtual int32_t GetDamageAnimeNameHash(int32_t /*variation*/) const { return 0; }
    virtual int32_t GetDeadAnimeNameHash(int32_t /*variation*/) const { return 0; }
    virtual int32_t GetDeadFinishAnimeNameHash(int32_t /*variation*/) const { return 0; }
    // Plays the clip of that hash on the first layer with the enemy's blend (nothing for 0).
    // The clip of that hash on the first layer, cross-faded by the enemy's blend time.
    void PlayAnimation(int32_t hash) { PlaySimpleAnimationHash(hash, 0, blendTime, 0.0f); }
    virtual void StartDamageAnime(int32_t variation) { PlayAnimation(GetDamageAnimeNameHash(variation)); }
    // The death's clips: the fall of an ordinary enemy, the end of the final wave's boss.
    virtual void StartDeadAnime(int32_t variation) { PlayAnimation(GetDeadAnimeNameHash(variation)); }
    virtual void StartDeadFinishAnime(int32_t variation) { PlayAnimation(GetDeadFinishAnimeNameHash(variation)); }
    Engine::SimpleAnimator* simpleAnimator() const;
    // The kind's idle of two motions, when it has one (made at its first frame or its resume).
    std::shared_ptr<TwoMotionSequencer> WaitMotionSequencer;

    // ----- its states (EnemyBaseStates.cpp)
    // An appearance lasts `AppearTime`, unhittable, then it waits; what it brings (its target
    // marker, its countdown numbers from their intervals and its obstacles) comes as it begins.
    int32_t appearCount = 0;
    // When its latest appearance or reappearance began out of play (a revive, a group or a summon
    // brought back in the enemies' turn, a restack): the enemy manager's count of play starts
    // then; -1 when it began in play. The barrier digest compares it from the next play on.
    int32_t appearedOutOfPlayAt = -1;
    EnemyTimer appearTimer, reappearTimer;
    float sleepTimer = 0.0f;
    Engine::Vector3 startReappearPosition, endReappearPosition;
    void Appear() override;
    void Sleep() override;
    // The seconds of a DisAppear after a death: the time to the top of its death blow, or 1.
    float deadBlowTopReachTimeInSecond = 0.0f;
    virtual float GetDisappearTimeInSecond() const;
    virtual bool CheckExitReappear() const { return reappearTimer.finished; }
    // The appear sound: the boss's, another enemy's, or the revive sound once after a revive.
    virtual void PlayAppearSE(bool isBoss);
    // What an appearance shows and sounds: the appearance sound of a boss or of any other enemy.
    virtual void SetAppearEffect();
    // An appearing enemy rides the ferris wheel of the highest formation group not above its own
    // (the first registered on a tie), when its group is within that wheel's reach; the wheel
    // itself rides nothing.
    void RideCheckFerrisWheel();
    // The sound of a buff taking hold.
    virtual void PlayBuffAttackSE();
    // Each frame on the turn player's client while the enemy is marked to attack (nothing in the base).
    virtual void UpdateAttackWait() {}
    bool IsDisAppearState() const { return IsState(ObjectState::DisAppear); }
    // Its flags and countdowns as the room's digests compare them; a kind adds its own.
    virtual std::string DigestState() const;
    // Its flags as the digests compare them: a kind whose motion of its own clock sets a flag of
    // its look leaves that flag out while the motion plays.
    virtual int32_t BarrierFlags() const { return enemyFlags; }
    // What its appearance brings: its target marker, its countdown numbers from their
    // intervals and its obstacles (a formation enemy gets them at its set-up).
    void AppearContent();
    // Moves it out of the field (+100 along z) once, off the wave's clear targets, and back.
    void SetVanishing();
    void ClearVanishing();
    // --- its marks on the battle screen (the enemy manager lists the markers): a wave-clear
    // target carries a target marker; each turn attack shows its countdown.
    bool IsAttachTargetMarker() const { return IsEnemyFlags(EnemyFlags::AttachTargetMarker); }
    // (EnemyBaseMarkers.cpp) A wave-clear target takes one marker from the enemy manager's pool
    // (a boss's shows its next-turn mark while only bosses stand), which follows it on the floor
    // each frame, and hands it back as it stops being one.
    Engine::Ref<TargetMarkerController> targetMarkerController;
    // It shows the boss gauge: flagged so, or marked a boss gauge's enemy by its wave.
    bool ShowsBossGauge() const {
        return IsObjectBaseFlags(Flag(ObjectBaseFlags::DispBossGauge)) || bossMarking.bossGauge;
    }
    void SetTargetMarker();
    void RemoveTargetMarker();
    virtual void SetActiveTargetMarker(bool isActive);
    void UpdateTargetMarker(float deltaTime);
    void SetTargetMarkerLayer(const std::string& layerName);
    // The attention icon of a coming turn attack and the active skill's remaining-time icon, at
    // the enemy's own offsets and scales or, where they are unset, the enemy manager's.
    Ports::IEnemyIcon* attentionIconController = nullptr;
    Ports::IEnemyIcon* remainTimeIconController = nullptr;
    Engine::Vector3 attentionIconPositionOffset, remainTimeIconPositionOffset;
    float attentionIconScaleRate = 0.0f, remainTimeIconScaleRate = 0.0f;
    bool isRemainTimeIconDisp = false, isRemainTimeIconDispNow = false;
    Engine::Vector3 AttentionIconPosition() const;
    Engine::Vector3 AttentionIconScale() const;
    Engine::Vector3 RemainTimeIconPosition() const;
    Engine::Vector3 RemainTimeIconScale() const;
    void PlayTurnSkillStandbyEffect();
    void StopTurnSkillStandbyEffect();
    // Nothing here attaches a remaining-time icon; without one these do nothing.
    void PlayActiveSkillRemainTimeEffect() {}
    void UpdateActiveSkillRemainTimeGauge(float max, float now);
    void StopActiveSkillRemainTimeEffect();
    // The life gauge: left as it is while a boss hides it; its death mark shows while an attack
    // of the enemy goes on after its death.
    void DispLifeGauge() override;
    void SetLifeGaugeDeathIcons();
    // --- its colour (EnemyBaseMaterials.cpp): the asset's material of each attribute. As it
    // appears (and as it is resumed) its renderers take their own copy of its attribute's, so
    // that a flash on one enemy leaves the others of its colour as they are; an enemy of no
    // colour (None, Invalid) keeps the asset's own material.
    AttributeMaterials attributeMaterials;
    // The skinned model's renderer beside `meshRenderer`, when the asset has one.
    Engine::Ref<Engine::Renderer> skinnedMeshRenderer;
    // The copies its renderers were given, over its lives (tests, coverage).
    int32_t attributeMaterialCopies = 0;
    std::shared_ptr<Engine::Material> GetAttributeMaterial() const { return attributeMaterials.Of(attributeID); }
    virtual void InitAttributeMaterial();
    // Each of its two renderers, where present, takes a new copy of the material.
    void SetMaterial(const std::shared_ptr<Engine::Material>& material);
    // A kind's other renderer takes its own copy (counted with the enemy's).
    bool GiveMaterialCopy(Engine::Renderer* renderer, const std::shared_ptr<Engine::Material>& material);
    // The damage colour flash: the manager's damage colour fading to black over its length
    // (the manager's time for none), on the material's add colour; one flash at a time.
    std::optional<EnemyTimer> damageFlashTimer;
    Engine::Color materialAddColor{0.0f, 0.0f, 0.0f, 1.0f};
    void SetMaterialColor(const Engine::Color& color);
    virtual void UpdateDamageColor(float deltaTime);
    // The per-frame follow of the marker, the icons and the flash.
    void UpdateObject(float deltaTime) override;
    // (EnemyBaseResting.cpp) Gone off the field and waiting there for a revive, with no contact,
    // fall, hit stop or invincibility under way, its physics step only puts it back where it is.
    // Once such a step has left its pose as it was, the same step is skipped for as long as
    // nothing has moved it, its parents or its speed since: the result would be the same bits.
    // A pause out of play skips the step at once and leaves that record as it stands.
    bool RestsThroughPhysicsStep() const;
    void FixedUpdateObject(float deltaTime) override;
    // Its attention icon goes back to the screen with it.
    void OnDestroy() override;

    // ----- the Event state (EnemyBaseEvent.cpp): an enemy skill moves the enemy to a point, or
    // lets it escape there (turning toward its way) and leave the field. While in it the enemy
    // counts no turn attack down.
    enum class EventSubState : int32_t { Idle = 0, Move = 1, Escape = 2 };
    Framework::Utility::StateMachine<EventSubState> eventSubStateMachine;
    Engine::Vector3 eventMoveTargetPosition, eventMoveMoveDirection;
    float eventMoveAddAngle = 0.0f;
    bool isOutOfTurnAttackList = false;
    bool IsEventMoveReachToTarget() const { return IsEnemyFlags(EnemyFlags::EventMoveIsReachToTarget); }
    // `moveTimeInSec` is not used: the enemy goes at `moveSpeedInTurnSkill`.
    void StartEventMove(const Engine::Vector3& targetPositionWS, float moveTimeInSec);
    virtual void StartEventEscape(const Engine::Vector3& targetPositionWS, float moveTimeInSec);
    static bool IsPositionCloseEnough(const Engine::Vector3& a, const Engine::Vector3& b, float threshold);
    // Back to Idle without ending a move left unfinished (a death or a suspend cut it short).
    void ResetEventSubState();
    EnemyBaseController();
    // Initialises (carried over or restored: keeps) the countdowns and their numbers, making its
    // number group on the battle screen when it has none.
    void ReappearTurnAttack();
    // Its turn skills join the battle screen's list of them as its numbers are made.
    void ListTurnSkillInfos() const;
    // The attacks after the turn's firing, the standby mark, and the numbers (off as it leaves
    // the field, given back as it is released; they follow it each frame).
    void UpdateTurnAttackWork();
    void UpdateTurnSkillStandbyEffect();
    bool IsAnyAvailableTurnAttack() const { return turnAttack.IsAnyAvailableTurnAttack(); }
    bool IsTurnAttackImpossibleState() const;
    void IncreaseTurnAttackNumber(int32_t incrementCount);
    // The room's time increase: the shown countdowns pushed, on every client alike.
    bool ApplyTimeIncrease(int32_t increase) override;
    void UpdateTurnAttackPosition();
    void DisappearTurnAttack() { turnAttack.DisappearTurnAttack(); }
    void RemoveTurnAttack();
    // The standby mark one turn before an attack (shown or not).
    bool isTurnSkillStandbyEffect = false;
    // --- the TurnAttack state: the turn toward the players for a deck-HP attack
    EnemyTurnAttackMotion turnAttackMotion;
    void InitTurnAttack() override;
    void UpdateTurnAttack(float deltaTime) override;
    // Ends a TurnAttack state still running (facing as it began), so that every client has the
    // enemy waiting at the turn's next barrier whatever its own clock says.
    void FinishTurnAttack();
    // --- the deck-HP attack: waits its locator's delay, fires the bullet (attack x the turn
    // skill's percentage) and holds the turn skill until no deck-HP bullet is left.
    uint32_t turnSkillTableID = 0;
    // Its running turn skills' marks and holds; the enemies' turn waits while any is held.
    TurnSkillMarks turnSkillMarks;
    bool IsProcessingTurnSkill() const { return turnSkillMarks.Any(); }
    // Cancels the routines its turn attacks leave running (funnels in flight) when it goes: made as
    // it starts (a copy made before then has none of its own), cancelled as it is destroyed.
    std::shared_ptr<Engine::CancellationTokenSource> TurnAttackCancellationTokenSource;
    void EmitAttackDeckHp(uint32_t enemyTurnSkillTableID);
    // Polls every 0.1 s until no deck-HP bullet is live, then ends the turn skill.
    void WaitDeckHpBullets();
    // The display times the deck-HP bullet takes from its shooter.
    void SetDeckAttackParam(DeckHpAttackTimes& times) const;
    // --- what the enemy skills have an enemy do (EnemyBaseSkillEffects.cpp): gain life (up to
    // its maximum; the added life shown once 0.1 s later, the enemies' turn held until then), send
    // the revive or the obstacle effect flying from here to a target (with the birth sound; a
    // group operation's revive effect flies from the turn-skill locator without it), and play the
    // birth sound. A kind may have effects of its own.
    int32_t totalAddedLife = 0, realAddedLife = 0;
    bool isStartTotalAddedLifeDisp = false;
    void HealLife(int32_t addLife, bool isDispHealNum);
    virtual void EmitReviveEffect(const Engine::Vector3& targetPos);
    // A group operation's revive: after the locator's delay, from the locator, without the sound;
    // its aura goes 0.5 s after it lands.
    void EmitReviveEffect(const Engine::Vector3& targetPos, LocatorType locatorType);
    void EmitTurnSkillEffect(const Engine::Vector3& targetPos);
    virtual void PlaySEEnemyBirthSet();
    // --- the attack buff: rate per mille of the default attack for a number of turns
    void SetBuffAttack(int32_t buffAttackRate, int32_t lastBuffTurnCount);
    void CheckBuffAttack();
    // Once a resumed enemy has joined the formations: its obstacles placed again (a hidden one
    // hidden again), its target marker and its countdown numbers rebuilt.
    virtual void NotifyFinishedEnemyPositionManagerAdd();
    virtual void NotifyFinishedCreateObject() {}
    // A carrier of other enemies (the ferris wheel): the last formation group whose enemies may
    // ride it (below 0: it carries none now), and the seating of one that appears.
    virtual int32_t EnemyRideLimitIdx() const { return -1; }
    virtual void Ride(EnemyBaseController& /*enemy*/) {}
    // Where a carrier's running turn leaves this rider. The turn runs on each client's own clock
    // from the turn's event, so the room's barrier digests show the seat it ends at instead of
    // the point each client's copy has reached (none: not being carried round).
    std::optional<Engine::Vector3> carriedTo;
    Engine::Vector3 BarrierPosition() const override { return carriedTo ? *carriedTo : position(); }
    // Also while it falls: a stack whose lowest body went down drops onto what is left of it.
    bool IsStillReacting() const override;
    // A parent whose children wait for its own appearance (true), or appear as they are linked.
    virtual bool AppearsChildrenWithItself() const { return false; }
    virtual void NotifyInterruptedFinishAppear() {}
    // --- its obstacles (EnemyBaseObstacles.cpp): the turn player's client places those of its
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

    // Its life, attribute, place and attacks (their countdowns start at its appearance). The
    // attacks are held by view: its wave's record, which outlives it.
    void SetUp(int32_t lifeMax, AttributeID attributeId, int32_t group, int32_t root,
               std::span<const Table::EnemyTurnAttackInfo> attacks);
    // One enemy turn's countdown step; whether an attack fell due.
    bool DecTurnAttackCount();

    // --- the enemy turn
    Engine::Guid guid() const override { return ObjectBaseController::guid(); }
    int32_t enemyGroupIndex() const override { return groupIndex; }
    int32_t enemyRootIndex() const override { return rootIndex; }
    void GetTurnAttackInfos(std::vector<TurnAttackInfo>& out) const override;
    void OnTurnAttack(int32_t index, bool isDeckHPAttack, bool isStrongAttack, bool isTurnAttackChenge) override;
    bool isDeckHpAttack = false, isStrongAttack = false;

    // --- hits
    void ApplyRandaDamage(int32_t damage, bool isCritical, bool isKill) override;
    // A guarding enemy turns away the hits that come at its front (from the half it faces), and
    // every hit that is forced to count as coming from its guarded side.
    bool isGuardFront = false;
    int32_t guardCount = 0;  // guard notices shown
    bool IsDefenceable(Engine::Vector3& direction, bool isDirectionForceHit) override;
    void OnDamageGuard() override { ++guardCount; }
    DamageChangeRate damageChange;
    DamageChangeRate damageChangeRate() const override { return damageChange; }
    // A power of 1 or more scaled by the enemy's damage change (at least 1) when it has one.
    int32_t GetDamageChange(int32_t power) const;
    // Balls bounce off it unless they pierce; it resists no piercing, speeds nothing up and
    // gives no special-shot charge, until its rows or its kind say otherwise.
    bool isReflect = true, isImmuneTransfix = false, isAcceleration = false;
    int32_t penetrationLevel = 0;
    uint32_t chargeValue = 0;
    bool IsReflect() const override { return isReflect; }
    bool IsImmuneTransfix() const override { return isImmuneTransfix; }
    Network::Ports::IEnemy* AsEnemyPort() override { return this; }
    int32_t PenetrationLevel() const override { return penetrationLevel; }
    bool IsAcceleration() const override { return isAcceleration; }
    uint32_t ssChargeValue() const override { return chargeValue; }
    // Its hits show as a plain enemy's, until a kind says otherwise; the balls that touched it.
    bool isBumper = false, hitStopDisabled = false, hitEffectDisabled = false;
    int32_t hitAffects = 0;
    bool IsBumper() const override { return isBumper; }
    bool isHitStopDisable() const override { return hitStopDisabled; }
    bool isHitEffectDisable() const override { return hitEffectDisabled; }
    bool IsHitBallOnly() const override { return isHitBallOnly; }
    void HitAffect(Network::Ports::IBall&) override { ++hitAffects; }

    bool IsDisAppeared() const override { return IsState(ObjectState::Dead) || IsEnemyFlags(EnemyFlags::DisAppeared); }
    // Its leaving still runs on this client's own clock: its death (its flight, its vanish, its act
    // after death) or its disappearance before it has settled off the field.
    bool IsStillLeaving() const;
    // Ends that leaving at once, as its disappearance ends: its death's steps stop, and it waits off
    // the field, at its appear place and scaled to nothing, for a revive.
    void SettleOffField();

    // A hit (EnemyBaseDamage.cpp) and a death (EnemyBaseDeath.cpp).
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    // Dies: through its event death when it is the final wave's last enemy, through its act after
    // death when it has one, else into Dead, whose vanish takes it off the field.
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

    // --- the suspend record (EnemyBaseResume.cpp): its place in the formation, its kind's row,
    // its flags, its turn attacks' countdowns and its moves' progress go into the record; a
    // restored enemy takes its attacks from its own copy of the wave at that place, then the
    // countdowns, flags and moves from the record.
    // Whether the battle resumes in the enemies' turn (set before the record is read).
    bool isResumeInEnemyAttack = false;
    void SetResumeInEnemyAttack(bool inEnemyAttack) override { isResumeInEnemyAttack = inEnemyAttack; }
    std::optional<EnemyInterruptedData> enemyInterruptedData;
    void StackInterruptedData() override;
    void LoadInterruptedData(const std::string& originText) override;
    void SetInterruptedData() override;
    // Saved moving or acting: it goes on (waits when the battle resumes in the enemies' turn);
    // saved dead: its life is gone and it leaves the field; saved off the field alive (a random
    // candidate its group did not show, one eliminated for a revive): it goes off the field
    // again with its life; otherwise it waits.
    void ChangeInterruptedObjectState() override;
    EnemyInterruptedData MakeInterruptedData() const;
    // How far along its moves the enemy is, for its resume record: the move, the seconds its
    // move timer has run (0 without one) and its wait.
    struct MoveParam {
        int32_t moveIndex = 0;
        float moveTimer = 0.0f, moveWait = 0.0f;
    };
    MoveParam GetMoveParam() const;
    // It goes through its death again only because it was saved dead: what its death brings
    // (the special-shot charge) came before the save.
    bool isLeavingAsSavedDead = false;
    // It was saved off the field: the resume makes none of its obstacles, marker or countdown
    // numbers again (its own vanish clears the flag that says so before they would be made).
    bool isDisAppearedFromInterruptedData = false;
    // This client held the turn as the enemy began to die, at the room's event that brought it
    // down. What its death sends the room (the special-shot charge) goes from this client only:
    // a death that ends later on each client's own clock (a blast before the fall) may end on a
    // late client after the turn has passed to it.
    bool killedOnMyTurn = false;
    // The index of the wave the enemy was brought down in, taken at that same event (-1 before).
    // Whether it fell as the final wave's (its event death, the boss's death) is judged for that
    // wave: a death that plays out on a late client after the battle has gone on to the final
    // wave is the death of an enemy of the wave before, as on the clients that played it out
    // earlier.
    int32_t deathWaveIndex = -1;
    // Brought down in the final wave (or, before its killing blow, standing in it).
    bool DiedInTheFinalWave() const;

    // ----- hits and multi-hits (EnemyBaseDamage.cpp): a hit's damage taken through the
    // critical, attribute and ability factors, the combo it adds and its score number; a
    // multi-hit's blows on this enemy and the enemies linked to it.
    // An enemy without a maximum life takes nothing (it still adds to the combo and is pushed).
    bool IsInvincible() const override { return maxlife == 0; }
    // The enemy manager's factors (its defaults without one) and the current ball's abilities.
    EnemyDamageCalculation::DamageRates DamageRates() const;
    virtual EnemyDamageCalculation::AbilityRates AbilityRates() const;
    float GetAttributeDamageRate(AttributeUtil::DamageType type) const;
    InGameDamageCondition GetDamageCondition(float criticalDamageRate, float attributeDamageRate) const;
    // The push of a hit (nothing in the base).
    virtual void Bumper(const Engine::Vector3& /*addForce*/) {}
    EnemyRandaProgress randa;
    int32_t randaNum = 0;
    float randaInterval = 0.0f, randalaunchSpeed = 0.0f;
    // The multi-hit's damage per phase (index: EnemyDamageRendaParameter::DamageType).
    std::vector<std::optional<EnemyDamageParameter>> enemyDamageParameters;
    // The phase's entry, or null past the end of the list or where the ball left it empty.
    const EnemyDamageParameter* GetEnemyDamageParameter(int32_t index) const {
        if (index < 0 || static_cast<size_t>(index) >= enemyDamageParameters.size()) return nullptr;
        const auto& entry = enemyDamageParameters[static_cast<size_t>(index)];
        return entry ? &*entry : nullptr;
    }
    const EnemyDamageParameter* GetEnemyDamageParameter(EnemyDamageRendaParameter::DamageType type) const {
        return GetEnemyDamageParameter(static_cast<int32_t>(type));
    }
    int32_t GetEnemyDamageParameterNum() const { return static_cast<int32_t>(enemyDamageParameters.size()); }
    void set_damageEffectType(DamageEffectType type) override { randa.phase = type; }
    void set_randaNum(int32_t num) override { randaNum = num; }
    void set_randaInterval(float interval) override { randaInterval = interval; }
    void set_randalaunchSpeed(float speedValue) override { randalaunchSpeed = speedValue; }
    void set_EnemyDamageParameters(const std::vector<std::optional<EnemyDamageParameter>>& parameters) override {
        enemyDamageParameters = parameters;
    }
    // On the turn player: rolls the critical of the current ball's card and sends the blow.
    void SynchronizeRandaDamage(int32_t attackPower, bool isKill);
    virtual void DeckRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill);
    virtual void RandaDamageReaction();
    // The multi-hit's hold on the balls ends (after the ball's vanish when `isEventState`).
    void ChangeNormalBall(bool isEventState);
    // The damage colour flashes started.
    int32_t damageColorFlashes = 0;
    virtual void InitDamageColor(float duration);

    // ----- death (EnemyBaseDeath.cpp): Dead, EventDead and SkillAfterDead, the blow, the vanish
    // performance and the effects of the wave's last enemy and of the boss.
    EnemyDeathRules::VanishSettings vanish;
    float deadTimer = 0.0f;
    int32_t deadDamage = 0, skillAfterDamage = 0;
    Engine::Vector3 deadAddForce, skillAfterAdForce;
    float skillAfterDeadTimer = 0.0f;
    // The vanish effect while it plays, its full and its current scale, and the boss whiteout's
    // share of the damage colour.
    Network::Ports::IEffectItem* vanishEffect = nullptr;
    bool hasVanishEffect = false, isVanish = false;
    Engine::Vector3 vanishEffectScale, vanishEffectShownScale;
    float vanishAddColor = 0.0f;
    // Dead, dying or gone from the field: it counts for its group no more.
    bool IsDown() const {
        return IsState(ObjectState::Dead) || IsState(ObjectState::EventDead) || IsState(ObjectState::SkillAfterDead) ||
               IsState(ObjectState::DisAppear) || IsEnemyFlags(EnemyFlags::DisAppeared);
    }
    // Down and never to come back, so that a revive leaves it to go (most kinds wait off the
    // field for one).
    virtual bool IsPastRevive() const { return false; }
    // The final wave's last enemy is this one, dying.
    bool isLastWaveBossDead() const;
    void EventDeadToDead();
    void SkillAfterDead(int32_t damage, const Engine::Vector3& force) override;
    virtual void VanishEnemy();
    void CheckLastEnemy();
    bool IsLastEnemy();
    bool IsDeadlastEnemy();
    bool AddDeadGroup(const Table::WaveItem& waveItem);
    bool CheckLastEnemyGroupDead(const Table::WaveItem& waveItem);
    void EntryLastEnemyEffect();
    void BossDeadEffect();
    void LastEnemyDeadEffect();
    void PlayDeadSE() override;

private:
    // The steps of a death (EnemyBaseDeath.cpp).
    void ClearWaveWhenFormationCleared();
    void ResumeBallsOfMultiHit();
    const Table::WaveItem* CurrentWaveItem() const;
    void BeginAnnihilation(const Engine::Vector3& at);
    void ShakeForLastEnemy();
    void StartVanish(EffectID effect, float effectScale);
    void WaitOffField();
    void UpdateVanish(float share, bool isBoss);
    void EndVanish();

public:
protected:
    // The states of hits and death.
    void InitRandaDamage() override;
    void UpdateRandaDamage(float deltaTime) override;
    void InitDead() override;
    void UpdateDead(float deltaTime) override;
    void ExitDead() override;
    void InitEventDead() override;
    void InitSkillAfterDead() override;
    void UpdateSkillAfterDead(float deltaTime) override;
    // The enemy manager of its world, or null.
    EnemyManager* Enemies() const;
    // Notes where an appearance or reappearance begins (appearedOutOfPlayAt).
    void NoteAppearanceStart();
    // Hittable as soon as it stands on the field; one handed out again by the pool starts alive,
    // with nothing of its last life.
    void Initialize() override;
    void Start() override;
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void InitDisAppear() override;
    void UpdateDisAppear(float deltaTime) override;
    void InitSleep() override;
    void UpdateSleep(float deltaTime) override;
    void InitReappear() override;
    void UpdateReappear(float deltaTime) override;
    void ExitReappear() override;
    void InitDamage() override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;
    void ExitEvent() override;
    void InitEventSub_Move();
    void UpdateEventSub_Move(float deltaTime);
    void ExitEventSub_Move();
    void InitEventSub_Escape();
    void UpdateEventSub_Escape(float deltaTime);

private:
    // One frame's step toward the event target, never past it; whether it is there now.
    bool StepEventMove(float deltaTime);
    void CheckEventMoveReach(float frameTime);
    void PlaceIcon(Ports::IEnemyIcon* icon, const Engine::Vector3& at) const;
    bool isQuietEventSubExit_ = false;
    // The last physics step taken in full while waiting off the field, when it left the pose as it
    // was: the transform's pose count then (0: none such), with the speed and time scale it used.
    struct RestingStep {
        uint32_t poseWatch = 0;
        Engine::Vector3 speed;
        float timeScale = 0.0f;
    };
    RestingStep restingStep_;
    // The enemy manager, asked for by each frame's icons and many rules: kept while its world's
    // slots and the kinds' managers stay as they were.
    struct KeptEnemies {
        uint64_t stamp = 0;  // the world's stamp when kept; 0: nothing kept
        uint64_t changes = 0;
        EnemyManager* manager = nullptr;
    };
    mutable KeptEnemies keptEnemies_;
};

}  // namespace Ovani::Battle
