#pragma once
// Working stand-ins of the kinds' managers the object registry steps, for the kinds whose
// subsystems are not built yet: players and event characters (holding nothing), enemies,
// bullets, items and placement objects (a plain list each), the skill manager's queue and the
// quest data of a battle of four cards. Each registers itself for its kind while it lives;
// BattleStandIns::Install gives a world the whole set.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/field/ObjectSetUp.h"
#include "battle/field/ObjectTypeManager.h"
#include "battle/field/EnemyDamageRules.h"
#include "battle/ports/AppearPorts.h"
#include "battle/ports/EnemyHitPorts.h"
#include "battle/ports/CardPorts.h"
#include "battle/ports/EnemyTurnPorts.h"
#include "battle/ports/EnemyBulletPorts.h"
#include "battle/ports/FormationRecordPorts.h"
#include "battle/ports/OpeningPorts.h"
#include "battle/ports/PlayerSkillPorts.h"
#include "battle/ports/SpecialMovePorts.h"
#include "engine/core/Guid.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/CharacterPorts.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/SkillPorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/tables/WaveTables.h"

namespace Engine {
class World;
}

namespace Ovani {
class PlayerManager;
class ObstacleObjectBaseController;
}

namespace Ovani::Battle {

class BasicEnemyStandIn;

// The battle's own ports and the room's under one name, so this header sits with battle/ports.
namespace Ports {
using namespace ::Ovani::Network::Ports;
}

// A kind manager registered for its type in one world while it lives.
class KindManagerStandIn : public ObjectTypeManager {
public:
    KindManagerStandIn(Engine::World& world, ObjectTypeID type);
    ~KindManagerStandIn() override;

private:
    Engine::World& world_;
    ObjectTypeID type_;
};

// The players of the opening: each request is recorded as a line "Name(args)"; the own
// character's appearance lasts `appearFrames` polls of IsMyPlayerWaiting after it began, or,
// with a real player manager, as long as its character's own.
class PlayerManagerStandIn final : public KindManagerStandIn,
                                   public Ports::IPlayerManager,
                                   public BattlePorts::IOpeningPlayers {
public:
    explicit PlayerManagerStandIn(Engine::World& world) : KindManagerStandIn(world, ObjectTypeID::Player), world_(world) {}
    std::vector<std::string> calls;
    int appearFrames = 3;
    void CreatePlayers(const std::vector<int32_t>& characterIds) override;
    void SetCurrentPlayer(int32_t playerIndex) override;
    void InitGameStart(int32_t turnPlayerIndex, bool isPause) override;
    void HideOtherPlayers() override;
    void MoveMyPlayerToDefaultPosition() override;
    void PlayMyPlayerAppear() override;
    bool IsMyPlayerWaiting() const override;
    void SetJustHitRangeSupport(bool on) override;
    void PlayMyPlayerDead() override { calls.push_back("PlayMyPlayerDead()"); }
    void SetVisiblePlayers(bool visible) override {
        calls.push_back(std::string("SetVisiblePlayers(") + (visible ? "true" : "false") + ")");
    }
    void ResultEvent(int32_t turnPlayerIndex) override { calls.push_back("ResultEvent(" + std::to_string(turnPlayerIndex) + ")"); }
    // A whole battle's real player manager: from then on the opening's and the turn's requests
    // also go to it, its characters built from `playerKind`'s template, and the judge guide the
    // director made passes to the turn player. It registers itself for the players' ports.
    void UseManager(PlayerManager* manager, ObjectID playerKind);
    // The judge guide of the player who has the turn: none until the players are built (a test
    // may lend one).
    Ports::IJudgeGuide* guide = nullptr;
    // The character of the turn player: none until the players are built (a test may lend one).
    Ports::IPlayer* player = nullptr;
    Ports::IPlayer* myPlayerController() override { return player; }
    Ports::IJudgeGuide* judgeGuide() override { return guide; }
    // --- a created player's set-up: its slot, its player id as character and costume, and the
    // name of the room's player in that slot
    struct SetUpPlayer {
        Engine::Guid guid;
        int32_t orderIndex = 0, playerId = 0, characterId = 0, costumeId = 0;
        std::string userName;
    };
    std::vector<SetUpPlayer> setUpPlayers;
    bool ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const override;
    void SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) override;

private:
    Engine::World& world_;
    Engine::Ref<PlayerManager> manager_;
    ObjectID playerKind_{};
    bool appeared_ = false;
    mutable int appearLeft_ = 0;
};

class EventCharacterManagerStandIn final : public KindManagerStandIn, public BattlePorts::IEventCharacters {
public:
    explicit EventCharacterManagerStandIn(Engine::World& world) : KindManagerStandIn(world, ObjectTypeID::EventCharacter) {}
    std::vector<std::string> calls;
    void SetVisibleEventCharacters(bool visible) override {
        calls.push_back(std::string("SetVisibleEventCharacters(") + (visible ? "true" : "false") + ")");
    }
    void PlayResultEvent() override { calls.push_back("PlayResultEvent()"); }
};

// One formation group: holds its resume record's progress and, after a resume, the live enemies
// of the group.
class EnemyPositionGroupStandIn final : public Ports::IEnemyPositionGroup {
public:
    BattlePorts::EnemyPositionGroupInterruptedData progress;
    std::vector<Engine::Guid> enemies;
    void OnSyncEnemyPositionGroup(const SyncEnemyPositionGroupParameter&) override {}
};

// The enemies' manager and the wave's formation: the room's enemy events do nothing yet; the
// enemy turn runs over the basic enemies registered, in registration order, within the
// formation's groups (one unless a test sets more).
//
// An appearance (EnemyAppearStandIn.cpp): the wave's formation gives one slot per position of
// each root; the turn player's request creates an enemy per slot the condition lets through,
// through the object registry, with the slot's place in its parameter, so every client sets it
// up from its own copy of the wave and the master rows. The appearance ends `appearFrames`
// updates later on the turn player's client, which tells the others.
class EnemyManagerStandIn final : public KindManagerStandIn,
                                  public Ports::IEnemyManager,
                                  public Ports::IEnemyPositionManager,
                                  public BattlePorts::IEnemyTurnAttacks,
                                  public BattlePorts::IEnemyPlay,
                                  public BattlePorts::IEnemyFormationRecord,
                                  public BattlePorts::IResumedFormation,
                                  public BattlePorts::IEnemyAppear,
                                  public BattlePorts::IEnemyHitSettings {
public:
    explicit EnemyManagerStandIn(Engine::World& world) : KindManagerStandIn(world, ObjectTypeID::Enemy), world_(world) {}
    // --- the hits' stop and shake: the enemies' fixed settings
    EnemyDamageRules::HitStopTimes hitStopTimes;
    EnemyDamageRules::HitCameraShakes hitCameraShakes;
    float GetHitStopTime(bool isCritical, int32_t hpGaugeSize) const override {
        return hitStopTimes.Get(isCritical, static_cast<EnemyDamageRules::HpGaugeSize>(hpGaugeSize));
    }
    BattlePorts::CameraShake GetHitCameraShake(bool isCritical) const override { return hitCameraShakes.Get(isCritical); }
    // --- the appearance
    struct AppearSlot {
        Table::EnemyObjectIDInfo info;
        ObjectID kind{};
        Engine::Vector3 position, rotation;
        int32_t group = 0, root = 0, slot = 0;
        bool isBoss = false;
        // A silk hat's place: a group that shuffles its roots' tops in a boss-dead wave, brought
        // on by the silk-hat boss's warning and left out of the appearance after it.
        bool isSilkHat = false;
        // Where the root places the children of its enemies.
        Engine::Vector3 childOffset;
        std::optional<Table::MoveParamItem> moveParamItem;
    };
    std::vector<AppearSlot> appearSlots;
    int appearFrames = 3;
    bool formationActive = false;
    // The boss slots a boss-dead wave expects, and the bosses that have appeared.
    int32_t bossListCount = 0;
    std::vector<Engine::Guid> bossList;
    int triggerSignNotices = 0;
    // The enemies carrying a target marker, in the order the markers were made.
    std::vector<Engine::Guid> targetMarkers;
    BattlePorts::EnemyAppearCondition requestedCondition = BattlePorts::EnemyAppearCondition::All;
    void ActivateFormation() override { formationActive = true; }
    void CheckBossListCount() override;
    void SetupEnemyPosition(const Table::WaveItem& waveItem) override;
    void Request(BattlePorts::EnemyAppearCondition condition) override;
    bool isRequest() const override { return isRequest_; }
    void SetOnBeginAppear(std::function<void()> onBeginAppear) override { onBeginAppear_ = std::move(onBeginAppear); }
    int endPlayerChangeNotices = 0;
    void NotifyEndPlayerChange() override { ++endPlayerChangeNotices; }
    // Every enemy comes on as the basic kind, a sealer as the sealing one.
    std::vector<ObjectID> WaveEnemyKinds(const Table::WaveItem& waveItem) const override;
    bool isFinishAppear() const override { return isFinishAppear_; }
    void set_isFinishAppear(bool finished) override { isFinishAppear_ = finished; }
    std::vector<ObjectBaseController*> GetEnemiesByObjectID(ObjectID objectID) const override;
    void NotifyGameStateInitEnemyActiveSkillTriggerSign() override { ++triggerSignNotices; }
    void MoveUnPausedAll(int32_t) override {}
    bool IsRecvPositionGroupParam = false;
    void set_IsRecvPositionGroupParam(bool received) override { IsRecvPositionGroupParam = received; }
    // The creation record of an enemy standing at `slot` (ObjectSetUpStandIns.cpp).
    EnemyCreateParam CreateParamOf(const AppearSlot& slot) const;
    bool ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const override;
    void SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) override;
    // A child enemy carries its own record and is linked to its parent enemy.
    bool HasChildParam() const override { return true; }
    bool ReadChildParam(const std::optional<std::string>& text, std::any& param, std::string& why) const override;
    void LinkChild(ObjectBaseController& child, ObjectBaseController& parent, const std::any& param) override;
    // An enemy's suspend record is made again only when its values fit (BasicEnemyStandInResume.cpp).
    bool AdmitsResumedRecord(std::string_view line, std::string& why) const override;
    void UpdateObject(float deltaTime) override;
    // The children each set-up parent asked for (the turn player's client creates them).
    struct ChildRequest {
        Engine::Guid parent;
        EnemyChildCreation creation = EnemyChildCreation::None;
        size_t children = 0;
        Engine::Vector3 offset;
    };
    std::vector<ChildRequest> childRequests;
    std::vector<EnemyPositionGroupStandIn> formation = std::vector<EnemyPositionGroupStandIn>(1);
    // --- the formation's resume record
    bool IsDispTotalLifeTargetLifeGauge = false;
    bool IsDispTargetChargeGauge = false;
    int32_t bossEnemyTotalLife = 0;
    std::vector<int32_t> waveEnemyAppearIndexEntryLists;
    std::vector<int32_t> deadGroupIndexes;
    bool IsWaitLoadInterruptedData = false;
    BattlePorts::EnemyPositionManagerInterruptedData SaveInterruptedData() const override;
    bool LoadInterruptedData(const BattlePorts::EnemyPositionManagerInterruptedData& record) override;
    // --- the boss list a resume rebuilds
    void ClearBossList() override { bossList.clear(); }
    void AddBossList(const Engine::Guid& enemy) override { bossList.push_back(enemy); }
    bool ShowsTotalLifeTargetGauge() const override { return IsDispTotalLifeTargetLifeGauge; }
    bool ShowsTargetChargeGauge() const override { return IsDispTargetChargeGauge; }
    int32_t BossTotalLife() const override { return bossEnemyTotalLife; }
    void NotifyFinishedCreateObject() override;
    void NotifyFinishedEnemyPositionManagerAdd(const Engine::Guid& enemy) override;
    void NotifyInterruptedFinishAppear() override;
    // --- the formation
    bool HasGroup(int32_t groupIndex) const { return groupIndex >= 0 && static_cast<size_t>(groupIndex) < formation.size(); }
    Ports::IEnemyPositionGroup* GetEnemyPositonGroup(int32_t groupIndex) override {
        return HasGroup(groupIndex) ? &formation[static_cast<size_t>(groupIndex)] : nullptr;
    }
    void UpdateEnemyPosition(float) override {}
    void set_IsClearTargetOnlyUpdate(bool) override {}
    int formationStops = 0;
    void StopUpdate() override { ++formationStops; }
    // --- the enemy turn
    // Each live enemy's obstacles count one turn down (ObjectSetUpStandIns.cpp).
    void UpdateDecreaseObstacleLifeTurn() override;
    void NotifyGameStateInitEnemyAttack() override {}
    // The play notices as counted, and the hold on the enemies' walks as last set.
    int initPlayNotices = 0, exitPlayNotices = 0;
    bool isMovePausedAll = false;
    void NotifyGameStateInitPlay() override { ++initPlayNotices; }
    void NotifyGameStateExitPlay() override { ++exitPlayNotices; }
    void SetMovePausedAll(bool isPaused) override;
    void NotifyGameStateExitWaitNextTurn() override {}
    Enemies UpdateTurnAttackDecCountEnemy() override;
    void UpdateTurnAttack() override {}
    void UpdateTurnSkillStandbyEffect() override {}
    bool IsProcessingTurnSkill() const override { return false; }
    bool IsCompletedAllEnemyTurnAttackAwaiters() const override { return true; }
    void ClearEnemyTurnAttackAwaiters() override {}
    float turnSkillStartDelayTimeInSec() const override { return 0.0f; }
    std::optional<Enemies> GetAliveEnemies(int32_t groupIndex) const override;
    Enemies GetDeadEnemies(int32_t groupIndex) const override;
    Enemies GetReviveEnemies(int32_t) const override { return {}; }
    // No basic enemy of the formation is alive.
    bool IsFormationCleared() const;
    Ports::RestitutionSettings restitutionSettings;
    Ports::RestitutionSettings restitution() const override { return restitutionSettings; }
    void ResetTargetLifeGauge() override {}
    void InvokeOnFinishAppear() override {}
    // The revivals and root-top loops the room asked for (the groups do not revive yet).
    int reviveAllGroups = 0, rootTopLoops = 0, deadAlls = 0;
    void DeadAll() override { ++deadAlls; }
    void ReviveAllGroup(bool) override { ++reviveAllGroups; }
    void ReviveGroup(int32_t) override {}
    void ReviveEliminationGroup(const EnemyEliminationParam&) override {}
    void ReviveEliminationMultiGroup(const EnemyEliminationMultiParam&, bool) override {}
    void SpiderBossAttack(const EnemySpiderBossAttackParam&) override {}
    void UndergroundBossSink(const EnemyUndergroundBossSinkParam&) override {}
    void RootTopLoopAllGroup() override { ++rootTopLoops; }
    void RootTopShuffleAllGroup() override {}

private:
    const Table::WaveItem* wave() const { return wave_ ? &*wave_ : nullptr; }
    // The wave's boss marking and the children the enemy's kind brings (ObjectSetUpStandIns.cpp).
    void SetUpMarkingAndChildren(BasicEnemyStandIn& enemy, const AppearSlot& slot);
    // A group's record carries the wave boss's turn-attack progress and life when the group holds
    // it, and the random order of the root it stands at (ObjectSetUpStandIns.cpp).
    void FillGroupBackups(int32_t groupIndex, BattlePorts::EnemyPositionGroupInterruptedData& group) const;
    void CreateChild(BasicEnemyStandIn& parent, const Table::List<Table::EnemyObjectChildIDInfo>& children,
                     const Engine::Vector3& childOffsetPosition);
    Engine::World& world_;
    std::optional<Table::WaveItem> wave_;
    bool isRequest_ = false, isFinishAppear_ = false;
    int appearLeft_ = -1;
    std::function<void()> onBeginAppear_;
};

class BulletManagerStandIn final : public KindManagerStandIn, public Ports::IBulletManager, public BattlePorts::IEnemyBullets {
public:
    explicit BulletManagerStandIn(Engine::World& world) : KindManagerStandIn(world, ObjectTypeID::Bullet), world_(world) {}
    // --- the enemies' bullets (EnemyBulletsStandIn.cpp): the deck-HP attack bullet of Enemy_Base
    // entry 0; no enemy skill has a bullet yet.
    void CreateBullet(ObjectID enemyExtraObjectID, int32_t index, const Engine::Vector3& position,
                      const Engine::Vector3& rotation, const BulletCreateParam& param) override;
    void CreateBulletBySkill(int32_t enemySkillID, int32_t index, const Engine::Vector3& position,
                             const Engine::Vector3& rotation, const BulletCreateParam& param) override;
    bool IsExistAttackDeckHp() const override;
    bool isPlayerSkillPause = false;
    bool IsPlayerSkillPause() const override { return isPlayerSkillPause; }
    void SetPlayerSkillPause(bool pause) override { isPlayerSkillPause = pause; }
    // A deck-HP bullet takes its record and its shooter's display times; false for other bullets.
    bool SetUpEnemyBullet(ObjectBaseController& object, const BulletCreateParam* param);
    void SetTouchInfomation(const TouchInfomationParameter&) override {}
    void RemoveAll(bool isDestroy) override;
    int removeAlls = 0;
    // The kind of the last bullet a skill item made (0 after any other).
    ObjectID currentBulletObjectID{};
    bool ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const override;
    void SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) override;

private:
    Engine::World& world_;
};

// The items: the wave's supply spots and skill-panel positions; a supply item at a free spot drawn
// by the turn player (at most two on the field); the skill panels the card manager deals, each
// created by the turn player through the registry with its card index, appearing `appearFrames`
// updates after it was made (EnemyAppearStandIn.cpp).
class ItemManagerStandIn final : public KindManagerStandIn,
                                 public Ports::IItemManager,
                                 public BattlePorts::IItemAppear,
                                 public Battle::Ports::ICardItems {
public:
    explicit ItemManagerStandIn(Engine::World& world) : KindManagerStandIn(world, ObjectTypeID::Item), world_(world) {}
    std::vector<Ports::ISkillItem*> skillItemLists() override;
    void RemoveSkillItemAll() override;
    // The next turn's item layout: none, and no item area, unless a test lays one out.
    std::vector<Engine::Vector3> nextItemPositions;
    bool isLastBallPositionOutOfRange = false;
    std::vector<Engine::Vector3> NextItemPositions() override { return nextItemPositions; }
    bool IsLastBallPositionOutOfRange() const override { return isLastBallPositionOutOfRange; }
    // --- the appearance
    std::vector<Engine::Vector3> supplyItemPositions, skillItemPositions;
    int appearFrames = 3;
    bool isAppearItem = true;
    // The union souls set up in this battle (the quest's rates cap them).
    int32_t unionSoulsMade = 0;
    void SetupSupplyItemPosition(const Table::WaveItem& waveItem) override;
    void CreateRandomSupplyItem() override;
    void CreateSupplyItem(ObjectID objectID, float x, float y, float z) override;
    bool IsSkillItemAppeared() const override;
    // --- the card manager's panels
    bool IsAppearItem() const override { return isAppearItem; }
    int32_t SkillItemPositionCount() const override { return static_cast<int32_t>(skillItemPositions.size()); }
    void CreateSkill(uint32_t cardID, int32_t objectID, int32_t cardIndex, int32_t positionIndex, bool startPositionCard,
                     bool effectOnly) override;
    bool ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const override;
    void SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) override;
    // A supply item comes back only onto a spot of the current wave.
    bool AdmitsResumedRecord(std::string_view line, std::string& why) const override;
    void UpdateObject(float deltaTime) override;

private:
    Engine::World& world_;
};

class PlacementObjectManagerStandIn final : public KindManagerStandIn, public Ports::IPlacementObjectManager {
public:
    explicit PlacementObjectManagerStandIn(Engine::World& world)
        : KindManagerStandIn(world, ObjectTypeID::Placement), world_(world) {}
    bool ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const override;
    void SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) override;
    Ports::IFieldObject* Find(const Engine::Guid& guid) override;
    // An enemy's obstacle carries its record (ObjectSetUpStandIns.cpp): the master obstacle row
    // it names must build the kind it is made as. It is linked to the enemy that placed it, which
    // keeps one obstacle of a kind: a like one placed again is taken off and brings the standing
    // one back when it was leaving. A placement child without a record is only linked.
    bool HasChildParam() const override { return true; }
    bool ReadChildParamOf(ObjectID objectID, const std::optional<std::string>& text, std::any& param,
                          std::string& why) const override;
    void LinkChild(ObjectBaseController& child, ObjectBaseController& parent, const std::any& param) override;
    // The obstacles taken off the field (hidden) until the next restore, in the order stashed
    // (one stashed twice is listed twice). A restore brings them back through the turn player's
    // state changes; every client then empties its stash.
    std::vector<Engine::Ref<ObstacleObjectBaseController>> obstacleStashLists;
    void StashObstacle(Ports::IObstacle* obstacle) override;
    void RestoreObstacle() override;
    std::vector<Ports::IFieldObject*> GetPlacementObjectListById(int32_t objectId) override;
    void UpdatePlacementObjectTurnEvent() override;

private:
    Engine::World& world_;
};

// The enemy turn skills of the world's master data.
class EnemyTurnSkillTableStandIn final : public Ports::IEnemyTurnSkillTable {
public:
    std::optional<int32_t> GetEnemyTurnSkillEnemySkillId(uint32_t enemyTurnSkillID) const override;
};

// The skill queue: what was picked up, by whom, in order. Of the enemies' skills it acts only on
// the deck attack: the turn player's client sends the deck damage of the turn skill's first
// parameter, in the attacking enemy's attribute; every other skill does nothing until the
// enemy skills are built. A player skill started on the turn player's client is kept in the
// order started, with all it was given, until the player skills are built; on any other client
// it is not started.
class SkillManagerStandIn final : public Ports::ISkillManager, public BattlePorts::IPlayerSkillActuator {
public:
    struct Pick {
        Ports::IItem* item;
        Ports::IBall* ball;
    };
    explicit SkillManagerStandIn(Engine::World& world) : world_(world) {}
    std::vector<Pick> queued;
    // The attributes of the enemies the deck attack may come from (the enemies note theirs).
    void SetEnemyAttribute(const Engine::Guid& enemy, AttributeID attribute);
    AttributeID EnemyAttribute(const Engine::Guid& enemy) const;
    void ActuateEnemySkill(int32_t enemySkillID, const ActuateSkillParam& param) override;
    void Enqueue(Ports::IItem* item, Ports::IBall* ball) override { queued.push_back({item, ball}); }
    void ExecQue() override {}
    void ClearQue() override { queued.clear(); }
    std::vector<BattlePorts::PlayerSkillActuation> actuated;
    void ActuateSkill(const BattlePorts::PlayerSkillActuation& actuation) override;

private:
    Engine::World& world_;
    std::vector<std::pair<Engine::Guid, AttributeID>> enemyAttributes_;
};

// A one-wave quest of four cards.
class QuestDataStandIn final : public Ports::IQuestData,
                               public BattlePorts::IOpeningQuestData,
                               public BattlePorts::ISpecialMoveData {
public:
    int32_t deckHp = 1000;
    std::vector<BattlePorts::HeldSupportItem> supportItems;
    bool openingTalk = false;
    int32_t InitialDeckHp() const override { return deckHp; }
    std::vector<BattlePorts::HeldSupportItem> HeldSupportItems() const override { return supportItems; }
    bool HasOpeningTalk() const override { return openingTalk; }
    struct Card {
        // The master card id (the stand-in's four cards are 1001 to 1004).
        uint32_t cardId = 0;
        int32_t ballTime = 20000;
        AttributeID attribute = AttributeID::Red;
        std::optional<uint32_t> specialMove;
        // The ball the move's first effect makes, and its cost in gauges.
        int32_t specialMoveBallSkill = 1;
        int32_t specialMoveCost = 2;
        float criticalRate = 0.0f, specialMoveCriticalRate = 0.0f;
        // None: the ball keeps the attack it was made with.
        std::optional<int32_t> attack;
        // The move's first effect's attribute, power and time (milliseconds: the special ball's
        // skill time).
        AttributeID specialMoveAttribute = AttributeID::None;
        int32_t specialMovePower = 0;
        int32_t specialMoveTimeMs = 5000;
    };
    std::vector<Card> cards = FourCards();
    static std::vector<Card> FourCards();
    uint32_t questId = 1;
    bool tutorial = false;
    uint32_t startWaveId = 101;
    int32_t waves = 1;
    // The wave ids by index; empty: not known, so a resume checks the wave count only.
    std::vector<uint32_t> waveIds;

    int32_t InGameCardCount() const override { return static_cast<int32_t>(cards.size()); }
    uint32_t CardIdOfCard(int32_t cardIndex) const override {
        const Card* c = At(cardIndex);
        return c ? c->cardId : 0;
    }
    std::optional<uint32_t> SpecialMoveIdOfCard(int32_t cardIndex) const override;
    std::optional<int32_t> BallTimeOfCard(int32_t cardIndex) const override;
    AttributeID AttributeOfCard(int32_t cardIndex) const override;
    float CriticalRateOfCard(int32_t cardIndex) const override {
        const Card* c = At(cardIndex);
        return c ? c->criticalRate : 0.0f;
    }
    float SpecialMoveCriticalRateOfCard(int32_t cardIndex) const override {
        const Card* c = At(cardIndex);
        return c ? c->specialMoveCriticalRate : 0.0f;
    }
    std::optional<int32_t> AttackOfCard(int32_t cardIndex) const override {
        const Card* c = At(cardIndex);
        return c ? c->attack : std::nullopt;
    }
    uint32_t QuestId() const override { return questId; }
    bool IsTutorial() const override { return tutorial; }
    uint32_t GameStartWaveId() const override { return startWaveId; }
    int32_t MaxQuestWave() const override { return waves; }
    std::vector<uint32_t> QuestWaveIds() const override { return waveIds; }
    // None: no field item setting (the item stand-in then makes its plain item every turn).
    std::optional<Ports::SupplyItemRates> supplyItemRates;
    std::optional<Ports::SupplyItemRates> FieldSupplyItemRates() const override { return supplyItemRates; }
    std::vector<int32_t> SpecialMoveBallSkills(uint32_t ballSkillTableID) const override;
    std::optional<SpecialMoveEffectValues> SpecialMoveEffectOf(uint32_t ballSkillTableID) const override;
    int32_t SpecialMoveCostOfCard(int32_t cardIndex) const override;

private:
    const Card* At(int32_t cardIndex) const;
};

}  // namespace Ovani::Battle
