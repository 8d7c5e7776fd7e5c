#pragma once
// EnemyManager: the battle's single owner of the live enemies. Every enemy the object registry
// creates is set up and registered here; the manager steps them in registration order, makes
// the wave's enemies appear on the turn player's request, answers the director's, the skills'
// and the bullets' queries, holds the boss list and the target markers, and relays the battle
// states' moments to the enemies. The formations it reads its spawn records from are the
// position manager's (IEnemyPositionSource).
//
// An appearance (EnemyManagerAppear.cpp): the turn player's request creates an enemy per spawn
// record the condition lets through, through the object registry, with the record's slot in its
// creation record, so every client sets it up from its own copy of the wave and the master rows.
// The turn player's client times it on the frame clock (EnemyAppearTiming): a pause, the
// creations, a second pause, and the end, which it tells the others.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/enemy/EnemyAppearTiming.h"
#include "battle/enemy/EnemyChildPlacement.h"
#include "battle/enemy/EnemyDamageCalculation.h"
#include "battle/enemy/EnemyFlags.h"
#include "battle/enemy/EnemyPauses.h"
#include "battle/enemy/EnemyPositionSource.h"
#include "battle/field/EnemyDamageRules.h"
#include "battle/field/FieldIds.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/field/ObjectTypeManager.h"
#include "battle/ports/AppearPorts.h"
#include "battle/ports/EnemyHitPorts.h"
#include "battle/ports/EnemyTurnPorts.h"
#include "battle/ports/FormationRecordPorts.h"
#include "engine/core/Event.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"
#include "engine/loop/Task.h"
#include "engine/math/Color.h"
#include "net/ports/EnemyPorts.h"
#include "net/room/tables/WaveTables.h"

namespace Engine {
class World;
}

namespace Ovani::Battle {

class EnemyBaseController;
class TargetMarkerController;

class EnemyManager final : public ObjectTypeManager,
                           public Network::Ports::IEnemyManager,
                           public BattlePorts::IEnemyTurnAttacks,
                           public BattlePorts::IEnemyPlay,
                           public BattlePorts::IResumedFormation,
                           public BattlePorts::IEnemyAppear,
                           public BattlePorts::IEnemyHitSettings {
public:
    explicit EnemyManager(Engine::World& world);
    ~EnemyManager() override;
    EnemyManager(const EnemyManager&) = delete;
    EnemyManager& operator=(const EnemyManager&) = delete;

    // The enemy manager of a world, or null.
    static EnemyManager* Of(Engine::World& world);

    // ----- levels: the life and attack of a level between a minimum and a maximum (no minimum
    // term: level 1 or below is the minimum, 100 the maximum, 99 the difference, 200 twice the
    // maximum), saturated to 32 bits; a maximum below the minimum is logged and the minimum used.
    static constexpr uint32_t MinLevel = 1, MaxLevel = 100;
    static uint32_t CalculateLife(uint32_t enemyMinLife, uint32_t enemyMaxLife, uint32_t level);
    static uint32_t CalculateAtk(uint32_t enemyMinAtk, uint32_t enemyMaxAtk, uint32_t levelAtk);
    // An unsigned value as a life (held to the int range).
    static int32_t ToLife(uint32_t value) { return static_cast<int32_t>(std::min<uint32_t>(value, std::numeric_limits<int32_t>::max())); }
    // A float truncated toward zero into the int range: NaN is 0, anything beyond the nearest limit.
    static int32_t TruncateToInt(float value);

    // Each enemy once it is set up and once its life is gone, on this client (the main job
    // reports them).
    Engine::Event<void(const EnemyBaseController&)> OnEnemyCreated, OnEnemyKilled;
    // The battle's states as the charging enemies hear them.
    Engine::Event<void()> OnGameStateExitPlayerChange, OnGameStateInitPlay, OnGameStateInitEnemyActiveSkillTriggerSign,
        OnGameStateInitEnemyAttack, OnGameStateInitUnionVorchPerformance, OnGameStateExitUnionVorchPerformance;
    void NotifyUnionVorchPerformance(bool isBegin) override {
        (isBegin ? OnGameStateInitUnionVorchPerformance : OnGameStateExitUnionVorchPerformance).Invoke();
    }

    // The registered enemies, in registration order.
    std::vector<EnemyBaseController*> Lists() const;
    // Into `out` (cleared first), for a caller asking often that keeps one list's room.
    void Lists(std::vector<EnemyBaseController*>& out) const;
    // The formations the spawn records come from, or null.
    IEnemyPositionSource* positions() const;

    // ----- the hits' stop and shake: the enemies' fixed settings
    EnemyDamageRules::HitStopTimes hitStopTimes;
    EnemyDamageRules::HitCameraShakes hitCameraShakes;
    float GetHitStopTime(bool isCritical, int32_t hpGaugeSize) const override {
        return hitStopTimes.Get(isCritical, static_cast<EnemyDamageRules::HpGaugeSize>(hpGaugeSize));
    }
    BattlePorts::CameraShake GetHitCameraShake(bool isCritical) const override { return hitCameraShakes.Get(isCritical); }
    // The shake's parts one by one, as the ball's parameter update reads them.
    float GetHitCameraShakeTime(bool isCritical) const { return GetHitCameraShake(isCritical).duration; }
    float GetHitCameraShakeVelocity(bool isCritical) const { return GetHitCameraShake(isCritical).velocity; }
    float GetHitCameraShakeIntervalTime(bool isCritical) const { return GetHitCameraShake(isCritical).interval; }

    // ----- the appearance
    EnemyAppearTiming appearTiming;
    bool formationActive = false;
    // The boss slots a boss-dead wave expects, and the bosses that have appeared. This list and
    // the manager's other lists of enemies are on recycled storage: every battle fills them anew.
    int32_t bossListCount = 0;
    Engine::RecycledFrames::Vector<Engine::Guid> bossList;
    int triggerSignNotices = 0;
    // The enemies carrying a target marker, in the order the markers were made.
    Engine::RecycledFrames::Vector<Engine::Guid> targetMarkers;
    // ----- the target markers' pool (EnemyManagerMarkers.cpp): a marker handed back is hidden
    // and waits for the next target; the pool's markers go with the manager.
    Engine::RecycledFrames::Vector<Engine::Ref<TargetMarkerController>> targetMarkerLists;
    Engine::Vector3 targetMarkerOffset, targetMarkerScale{1.0f, 1.0f, 1.0f};
    TargetMarkerController* CreateTargetMarker();
    void RemoveTargetMarker(TargetMarkerController* marker);
    // Every enemy carrying a marker shows or hides it (around the union vorch's cut-in and the
    // player change).
    void SetActiveTargetMakerAll(bool isActive);
    void SetTargetMarkerLayer(const std::string& layerName);
    // Every registered enemy, with all its children, and every target marker moves to that render
    // layer (the special shot's and the last enemy's performances lift them out of the field).
    void SetAllEnemyLayer(LayerID layerID);
    // Every enemy standing on the field shows a boss gauge.
    bool IsAppearBossOnly() const;
    // ----- the enemies' defaults for their icons and their damage flash
    Engine::Vector3 attentionIconPositionOffset{-0.5f, 0.0f, 2.5f}, remainTimeIconPositionOffset{0.5f, 0.0f, 2.5f};
    float attentionIconScaleRate = 0.5f, remainTimeIconScaleRate = 0.5f;
    Engine::Color damageColor{0.0f, 0.0f, 0.0f, 1.0f};
    float damageColorTime = 1.0f;
    BattlePorts::EnemyAppearCondition requestedCondition = BattlePorts::EnemyAppearCondition::All;
    void ActivateFormation() override { formationActive = true; }
    void CheckBossListCount() override;
    void SetupEnemyPosition(const Table::WaveItem& waveItem) override;
    void SetupEnemyPosition(const Table::WaveItem&& waveItem) = delete;
    void Request(BattlePorts::EnemyAppearCondition condition) override;
    bool isRequest() const override { return isRequest_; }
    void SetOnBeginAppear(std::function<void()> onBeginAppear) override { onBeginAppear_ = std::move(onBeginAppear); }
    int endPlayerChangeNotices = 0;
    // The player change is over: a turn of every enemy's attack buff has passed.
    void NotifyEndPlayerChange() override {
        ++endPlayerChangeNotices;
        CheckBuffAttack();
        OnGameStateExitPlayerChange.Invoke();
    }
    // The kinds of the wave's enemies come from the wave's own rows.
    std::vector<ObjectID> WaveEnemyKinds(const Table::WaveItem& waveItem) const override;
    // An appearance is over once the request's end has come and none of the enemies is still in
    // its own appearance, so that every client's enemies stand alike at the barrier after it.
    bool isFinishAppear() const override;
    // An end heard is kept until an appearance takes it: the others hear each end from the turn
    // player, and two can reach them before they take the first (a boss's appearance and then
    // the rest's). The turn player's client, which ends its own, starts afresh at every request.
    void set_isFinishAppear(bool finished) override;
    std::vector<ObjectBaseController*> GetEnemiesByObjectID(ObjectID objectID) const override;
    void NotifyGameStateInitEnemyActiveSkillTriggerSign() override {
        ++triggerSignNotices;
        OnGameStateInitEnemyActiveSkillTriggerSign.Invoke();
    }
    // ----- pauses (EnemyManagerPauses.cpp): every enemy paused; their movement paused for a
    // set of reasons (it comes back when none is left); an enemy's active skill holding play,
    // nested, carried out at the end of the manager's physics pass.
    bool isPaused = false;
    bool IsPaused() const { return isPaused; }
    void PausedAll() override;
    void UnPausedAll() override;
    EnemyMovePause movePause;
    bool IsMovePaused() const { return movePause.IsMovePaused(); }
    void MovePausedAll(int32_t bitType) override;
    void MoveUnPausedAll(int32_t bitType) override;
    EnemyActiveSkillPause activeSkillPause;
    bool IsActiveSkillPaused() const { return activeSkillPause.IsActiveSkillPaused; }
    void StartActiveSkillPause();
    void StopActiveSkillPause();
    void ExitActiveSkillPause();
    void ResetActiveSkillPaused();
    void FixedUpdateObject(float deltaTime) override;
    // The time scale of every enemy (its animator's first layer too); the game's, for the last
    // enemy's (0.4) or the boss's (1.0) death.
    void SetTimeScaleAll(float timeScale);
    static void SetDeadLastEnemyTimeScale(bool lastBoss);
    bool IsRecvPositionGroupParam = false;
    void set_IsRecvPositionGroupParam(bool received) override { IsRecvPositionGroupParam = received; }
    // The turn player's creation of the enemy of a spawn record, through the object registry (every
    // client sets it up from the record's slot); a record without a kind makes nothing. The first
    // creation of an appearance that lists its bosses afresh carries `isClearBossList`.
    void EntryFromEnemyPositionInfo(const EnemyPositionInfo& info, bool isMovePaused, bool isClearBossList = false);
    // Whether an appearance of that condition brings on the record's enemy. A boss is whatever
    // stands in the wave's boss groups (its clear groups in a boss-dead wave, and the groups it
    // adds to them), whatever kind or mark the record carries: the enemies held back for the
    // warning are then exactly the ones whose deaths clear the wave. Silk hats are marked on the
    // records as the formations are set up.
    bool IsEntry(const EnemyPositionInfo& info, BattlePorts::EnemyAppearCondition condition) const;
    bool IsEntryBoss(const EnemyPositionInfo& info) const { return wave_ && IsWaveBossGroup(*wave_, info.group); }
    static bool IsEntrySilkHat(const EnemyPositionInfo& info) { return info.isSilkHat; }
    // The creation record of an enemy standing at `slot` (EnemyManagerSetUp.cpp).
    EnemyCreateParam CreateParamOf(const EnemyPositionInfo& slot) const;
    // A record names a slot of this client's wave holding the enemy parameter it names, whose
    // master rows exist; anything else is refused before an enemy is built.
    bool ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const override;
    // Whether ReadCreateParam could take the record once the wave `first` is set up; a record
    // that does not read, or names an enemy without rows, never; any other while that wave is
    // not known yet (null).
    bool FirstWaveCouldTake(const std::string& text, const Table::WaveItem* first) const;
    void SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) override;
    // A child enemy carries its own record and is linked to its parent enemy.
    bool HasChildParam() const override { return true; }
    bool ReadChildParam(const std::optional<std::string>& text, std::any& param, std::string& why) const override;
    void LinkChild(ObjectBaseController& child, ObjectBaseController& parent, const std::any& param) override;
    // An enemy's suspend record is made again only when its values fit (EnemyBaseResume.cpp).
    bool AdmitsResumedRecord(std::string_view line, std::string& why) const override;
    void UpdateObject(float deltaTime) override;
    // The children each set-up parent asked for (the turn player's client creates them).
    struct ChildRequest {
        Engine::Guid parent;
        EnemyChildCreation creation = EnemyChildCreation::None;
        size_t children = 0;
        Engine::Vector3 offset;
    };
    Engine::RecycledFrames::Vector<ChildRequest> childRequests;

    // ----- the boss list a resume rebuilds
    void ClearBossList() override { bossList.clear(); }
    void AddBossList(const Engine::Guid& enemy) override { bossList.push_back(enemy); }
    bool ShowsTotalLifeTargetGauge() const override;
    bool ShowsTargetChargeGauge() const override;
    int32_t BossTotalLife() const override;
    void NotifyFinishedCreateObject() override;
    void NotifyFinishedEnemyPositionManagerAdd(const Engine::Guid& enemy) override;
    void NotifyInterruptedFinishAppear() override;

    // ----- the enemy turn
    // Each live enemy's obstacles count one turn down.
    void UpdateDecreaseObstacleLifeTurn() override;
    void NotifyGameStateInitEnemyAttack() override { OnGameStateInitEnemyAttack.Invoke(); }
    // The play notices as counted, and the hold on the enemies' walks as last set.
    int initPlayNotices = 0, exitPlayNotices = 0;
    bool isMovePausedAll = false;
    void NotifyGameStateInitPlay() override {
        ++initPlayNotices;
        OnGameStateInitPlay.Invoke();
    }
    void NotifyGameStateExitPlay() override {
        ++exitPlayNotices;
        OnGameStateExitPlay.Invoke();
    }
    void SetMovePausedAll(bool isPaused) override;
    void NotifyGameStateExitWaitNextTurn() override { OnGameStateExitWaitNextTurn.Invoke(); }
    // The battle's moments as kinds with routines of their own follow them: play begins and
    // ends, the wait for the next turn ends, an appearance has finished (on every client).
    Engine::Event<void()> OnGameStateExitPlay, OnGameStateExitWaitNextTurn, OnFinishAppear;
    void UpdateTurnAttackDecCountEnemy(Enemies& out) override;
    // An enemy joins or leaves the turn attacks' count-down (a guard that breaks or closes, a form
    // shown or hidden, an enemy moved by a skill). Membership is the enemy's own mark, so that it
    // holds with or without a manager and goes with the enemy when it leaves.
    static void AddTurnAttackEnemy(EnemyBaseController& enemy);
    static void RemoveTurnAttackEnemy(EnemyBaseController& enemy);
    // The turn's attacks after firing, the standby marks, the turn skills still running and the
    // group deck-HP attack of the deck-HP skill (EnemyManagerTurnAttack.cpp).
    void UpdateTurnAttack() override;
    void UpdateTurnSkillStandbyEffect() override;
    bool IsProcessingTurnSkill() const override;
    // An enemy is carrying out its active skill: play neither ends the shot nor moves on to the
    // next turn while it runs.
    bool CheckProcessingActiveSkill() const override;
    // A queue of the enemies marked to attack, one at a time: InitAttackList fills it afresh and
    // gives its length; each UpdateAttack starts the first one's attack when none runs, drops it
    // once it is back in its wait, and gives how many are still queued. No battle state uses it.
    int32_t InitAttackList();
    int32_t UpdateAttack();
    void AttackDeckHpGroup(const EnemyAttackDeckHpParam& param);
    // Once a turn, as the player change ends: each enemy's buff counts one turn down.
    void CheckBuffAttack();
    // The routines an enemy turn attack leaves running (funnels in flight); the enemy turn ends
    // once each has ended, however it ended.
    void AddToEnemyTurnAttackAwaiters(Engine::Task<void> task) { turnAttackAwaiters_.push_back(std::move(task)); }
    bool IsCompletedAllEnemyTurnAttackAwaiters() const override;
    void ClearEnemyTurnAttackAwaiters() override { turnAttackAwaiters_.clear(); }
    float turnSkillStartDelayTimeInSec() const override { return 0.0f; }
    std::optional<Enemies> GetAliveEnemies(int32_t groupIndex) const override;
    bool HasAliveEnemy(int32_t groupIndex, int32_t root) const override;
    Enemies GetDeadEnemies(int32_t groupIndex) const override;
    Enemies GetReviveEnemies(int32_t) const override { return {}; }
    // No enemy of the formation is alive.
    bool IsFormationCleared() const;
    Network::Ports::RestitutionSettings restitutionSettings;
    Network::Ports::RestitutionSettings restitution() const override { return restitutionSettings; }
    // The battle screen's target gauges of a boss-dead wave, from the boss list: the standing
    // bosses' summed life (when the wave names its bosses' kinds), and the charge gauge when a
    // boss charges an active attack. Called as an appearance ends (the others on its notice) and
    // as a boss is set up.
    void ResetTargetLifeGauge() override;
    void InvokeOnFinishAppear() override { OnFinishAppear.Invoke(); }
    // The group operations the room and the skills ask for, counted, carried out on the wave's
    // formations (EnemyManagerFormation.cpp).
    int reviveAllGroups = 0, rootTopLoops = 0, lastWaveEnemyStateDeads = 0;
    // The multi eliminations this client has run or refused, counted by each group they name that
    // the wave has: a skill whose group operation the turn player sends later waits for the count
    // of its own groups to move on, so that another skill's elimination in the same turn does not
    // end its wait, nor does its own refused one leave it waiting. Its nodes are kept blocks: the
    // first elimination of a group in a later battle takes the one a battle before it left.
    Engine::RecycledFrames::Map<int32_t, int32_t> eliminationMultisByGroup;
    int32_t EliminationMultisOf(const std::vector<int32_t>& groups) const;
    void RefusedEliminationMultiGroup(const EnemyEliminationMultiParam& param) override;
    // The final wave's last enemy ends its event death and dies (EnemyManagerDeath.cpp).
    void SetLastWaveEnemyStateDead() override;
    void ReviveAllGroup(bool isOnlyLoopGroups) override;
    void ReviveGroup(int32_t enemyGroupIndex) override;
    void ReviveEliminationGroup(const EnemyEliminationParam& param) override;
    void ReviveEliminationMultiGroup(const EnemyEliminationMultiParam& param, bool isRandom) override;
    void SpiderBossAttack(const EnemySpiderBossAttackParam& param) override;
    // The big bumpo of that group with that root data and entry index starts its charged attack.
    void BigBumpoAttack(const EnemyBigBumpoAttackParam& param);
    void UndergroundBossSink(const EnemyUndergroundBossSinkParam& param) override;
    void RootTopLoopAllGroup() override;
    void RootTopShuffleAllGroup() override;
    // The enemy skills' group operations: one group a formation back or to its top, the listed
    // groups reshuffled, a seeded multi-elimination whose revive effects come from `caster`, and
    // a group's obstacle (placed by the turn player's client only).
    void RootBackGroup(int32_t enemyGroupIndex);
    void RootTopLoopGroup(int32_t enemyGroupIndex);
    void RootTopShuffleGroup(const std::vector<int32_t>& targetGroupIndices, bool isForceReturnTop);
    void ReviveGeneralEliminationMultiGroup(const EnemyEliminationMultiParam& param, bool isRandom, EnemyBaseController* caster);
    void EntryObstacleGroup(int32_t enemyGroupIndex, uint32_t obstacleTableID);
    // The turn player's spawn of one group's current formation (the formation's next one after a
    // wait), through the object registry as the appearance does.
    void EntryEnemyFromGroupIndex(int32_t groupIndex, bool resetPositionIndex);
    // A formation enemy just set up joins its group: shown, or hidden as a candidate not picked.
    void JoinFormation(EnemyBaseController& enemy);
    // An enemy has died: whether its wave's clear condition now holds.
    bool IsWaveClearedBy(const EnemyBaseController& dead);
    // An enemy leaving the registry leaves its group too.
    void RemoveList(ObjectBaseController& object) override;

    // ----- queries (EnemyManagerQueries.cpp). An enemy is dead once it has gone (waiting off the
    // field or dying), killed when its life went with it, and shown by chance unless it entered
    // by random choice without being let show. Each returns a new list, in registration order
    // unless said otherwise.
    // A registered enemy's death cleared its wave.
    bool IsEnemyAnnihilated() const;
    // The first registered enemy whose death was the wave's last, or null.
    EnemyBaseController* GetLastWaveEnemyStateDead() const;
    // The dead enemies of group g shown by chance; with a root other than -1 only that root's.
    std::vector<EnemyBaseController*> GetDeadEnemies(int32_t g, int32_t root) const;
    // The killed enemies of group g; with a root other than -1 only that root's.
    std::vector<EnemyBaseController*> GetKilledEnemies(int32_t g, int32_t root) const;
    std::vector<EnemyBaseController*> GetResumeEnemiesByIndex(int32_t g, int32_t root) const;
    // The enemies whose flags hold all of `flags`.
    std::vector<EnemyBaseController*> FindEnemyFlagOn(EnemyFlags flags) const;
    // The live enemies nearest first (equal distances in registration order), hittable ones only
    // or those showing a life gauge only when asked.
    std::vector<EnemyBaseController*> GetCloserSortedAliveEnemies(const Engine::Vector3& from, bool isFilterHittable,
                                                                  bool isFilterShowingLifeGauge) const;
    std::vector<EnemyBaseController*> GetAttributeEnemies(AttributeID attribute) const;
    // Every registered enemy, nearest first.
    std::vector<EnemyBaseController*> NearSort(const Engine::Vector3& from) const;
    EnemyBaseController* GetEnemyFromInstanceID(int32_t instanceId) const;
    // The summed life of the listed bosses still standing (not vanishing).
    int32_t GetBossLife() const;

    // The wave the formations were last set up from, read in place, or null: the manager reads its
    // clear rule, groups and bosses (the formations read the formation table).
    const Table::WaveItem* wave() const { return wave_; }

    // ----- what the enemies' hits and deaths read and ask (EnemyManagerDeath.cpp)
    EnemyDamageCalculation::DamageRates damageRates;
    float defaultDeadTimeInSecond = 0.1f;
    // Every enemy but `keep` leaves the field (the wave is won).
    void DisappearAllBut(const EnemyBaseController* keep);
    // The wave result's pause is over: the screen's turn-skill list empties, and on the turn
    // player's client every registered enemy leaves for good (its removal reaches the others), so
    // that none of the wave stays registered for the battle's rest. The wave result waits until
    // none is left.
    void DisappearAll() override;
    bool HasLiveEnemies() const override { return !objects().empty(); }
    // A death in a group: whether no other enemy of it is left standing; a finished group is
    // noted dead. The wave's groups all dead: the wave's last enemy has died.
    bool NoteGroupDeath(int32_t groupIndex, const EnemyBaseController& dying);
    bool IsDeadGroup(int32_t groupIndex) const;
    // An enemy of the group stands again (revived, or its group's next formation): the group is
    // no longer dead, so the death of another group's enemy is not taken for the wave's last.
    void NoteGroupStands(int32_t groupIndex) { std::erase(deadGroups, groupIndex); }
    Engine::RecycledFrames::Vector<int32_t> deadGroups;
    // A death fills the special-shot gauge by its kind's charge, raised and rated by the current
    // ball's abilities (never below 0); the turn player's client sends it to every client.
    int32_t CardChargeValueOf(const EnemyBaseController& enemy) const;
    void AddCardChargeValue(const EnemyBaseController& enemy);

private:
    void CountEliminationMulti(const EnemyEliminationMultiParam& param);
    // The wave's boss marking and the children the enemy's kind brings (EnemyManagerSetUp.cpp).
    void SetUpMarkingAndChildren(EnemyBaseController& enemy, const EnemyPositionInfo& slot);
    void CreateChild(EnemyBaseController& parent, const Table::List<Table::EnemyObjectChildIDInfo>& children,
                     const Engine::Vector3& childOffsetPosition);
    // By the parent's kind: a stack under its head, a cube's faces, or any other parent's children.
    void CreateChildDaruma(EnemyBaseController& parent, const Table::List<Table::EnemyObjectChildIDInfo>& children,
                           const Engine::Vector3& childOffset);
    void CreateChildCube(EnemyBaseController& parent, const Table::List<Table::EnemyObjectChildIDInfo>& children,
                         const Engine::Vector3& childOffset);
    void CreateChildAny(EnemyBaseController& parent, const Table::List<Table::EnemyObjectChildIDInfo>& children,
                        const Engine::Vector3& childOffset);
    // The turn player's creation of each listed child at the place `placeOf` gives it.
    void EntryChildren(EnemyBaseController& parent, const Table::List<Table::EnemyObjectChildIDInfo>& children,
                       const std::function<ChildPlacement(size_t, const Table::EnemyObjectChildIDInfo&)>& placeOf);
    Engine::World& world_;
    // Filled every enemy turn and dropped with the battle: the next battle's takes these blocks.
    Engine::RecycledFrames::Vector<Engine::Task<void>> turnAttackAwaiters_;
    Engine::RecycledFrames::Vector<Engine::Guid> attackEnemyLists_;
    bool isAttackRunning_ = false;
    const Table::WaveItem* wave_ = nullptr;
    // The formations' current spawn records as the appearance and the boss count last took them
    // (the formations' own records, kept only for the call that takes them; the lists' storage
    // is reused).
    EnemyPositionInfoList appearSlots_, bossSlots_;
    // The running appearance (EnemyManagerAppear.cpp): its request taken, its first pause, its
    // creations, its second pause, its end.
    void UpdateAppear(float deltaTime);
    // The running appearance, stepped once a frame on the frame clock: its first pause, its
    // creations, its second pause, its end.
    void AppearEnemyTask(float deltaTime);
    void AppearEnemy(BattlePorts::EnemyAppearCondition condition);
    void SpawnAppearance();
    // The battle lets enemies be brought on (the director's switch).
    bool IsAppearEnemy() const;
    void FinishAppearance();
    enum class AppearPhase : uint8_t { Idle, Starting, Ending };
    AppearPhase appearPhase_ = AppearPhase::Idle;
    BattlePorts::EnemyAppearCondition appearingCondition_ = BattlePorts::EnemyAppearCondition::All;
    EnemyAppearTiming::Delays appearDelays_;
    EnemyAppearPause appearPause_;
    bool isRequest_ = false;
    int32_t finishAppearNotices_ = 0;
    std::function<void()> onBeginAppear_;
    void DestroyTargetMarkers();
};

}  // namespace Ovani::Battle
