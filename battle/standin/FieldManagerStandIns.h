#pragma once
// Working stand-ins of the kinds' managers the object registry steps, for the kinds whose
// subsystems are not built yet: players and event characters (holding nothing), enemies,
// items and placement objects (a plain list each; the enemies are the enemy manager's) and the
// quest data of a battle of four cards. Each registers itself for its kind while it lives;
// BattleStandIns::Install gives a world the whole set.
#include <array>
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
#include "battle/ports/EnemyBulletPorts.h"
#include "battle/ports/AppearPorts.h"
#include "battle/ports/EnemyHitPorts.h"
#include "battle/ports/CardAbilityPorts.h"
#include "battle/ports/CardPorts.h"
#include "battle/ports/EnemyTurnPorts.h"
#include "battle/ports/FormationRecordPorts.h"
#include "battle/ports/OpeningPorts.h"
#include "battle/ports/PlayerSkillPorts.h"
#include "battle/ports/SpecialMovePorts.h"
#include "battle/standin/CallLog.h"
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

class JudgeGuideController;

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
    CallLog calls;
    int appearFrames = 3;
    void CreatePlayers(const std::vector<int32_t>& characterIds) override;
    void SetCurrentPlayer(int32_t playerIndex) override;
    void InitGameStart(int32_t turnPlayerIndex, bool isPause) override;
    void UpdatePlayers(int32_t turnPlayerIndex, bool isContinue) override;
    void HideOtherPlayers() override;
    void MoveMyPlayerToDefaultPosition() override;
    void PlayMyPlayerAppear() override;
    void PlayMyPlayerWait() override;
    bool IsMyPlayerWaiting() const override;
    void SetJustHitRangeSupport(bool on) override;
    void PlayMyPlayerDead() override { calls.push_back("PlayMyPlayerDead()"); }
    void SetVisiblePlayers(bool visible) override {
        calls.push_back(visible ? "SetVisiblePlayers(true)" : "SetVisiblePlayers(false)");
    }
    void ResultEvent(int32_t turnPlayerIndex) override { calls.Append("ResultEvent({})", turnPlayerIndex); }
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
    // The battle's one judge guide (the director makes it once), or null while there is none.
    JudgeGuideController* Guide();

    Engine::World& world_;
    Engine::Ref<PlayerManager> manager_;
    // The guide last found: a search walks every component of every loaded scene.
    Engine::Ref<JudgeGuideController> guide_;
    ObjectID playerKind_{};
    bool appeared_ = false;
    mutable int appearLeft_ = 0;
    // The turn player's character stands in its change scene until it comes on, whatever state
    // the turn player's own client has meanwhile sent its copy.
    bool inChangeScene_ = false;
};

// The finish's word to the stage's event characters, carried to the battle scene's event
// character manager. The stage's game-finish scene is not built: of it this keeps the mascot's
// result voice, played as the characters take their result event (unlit: the scene's light is
// the scene's).
class EventCharactersStandIn final : public BattlePorts::IEventCharacters {
public:
    explicit EventCharactersStandIn(Engine::World& world) : world_(world) {}
    void SetVisibleEventCharacters(bool visible) override;
    void PlayResultEvent() override;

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
    SkillItems skillItemLists() override;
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
    // The object id of the skill panel whose pickup runs.
    int32_t currentSKillID = 0;
    void set_currentSkillID(int32_t objectID) override { currentSKillID = objectID; }
    int32_t currentSkillID() const override { return currentSKillID; }
    bool ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const override;
    void SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) override;
    // A supply item comes back only onto a spot of the current wave.
    bool AdmitsResumedRecord(std::string_view line, std::string& why) const override;
    // An item made as an enemy's child (an item holder's) is linked to it and held there.
    bool HasChildParam() const override { return true; }
    void LinkChild(ObjectBaseController& child, ObjectBaseController& parent, const std::any& param) override;
    // Takes a waiting item off the field for every client (the turn player's client asks).
    void Destroy(Ports::IItem* item) override;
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
    void DisAppearAll() override;

private:
    Engine::World& world_;
};

// The enemy turn skills of the world's master data.
class EnemyTurnSkillTableStandIn final : public Ports::IEnemyTurnSkillTable {
public:
    std::optional<int32_t> GetEnemyTurnSkillEnemySkillId(uint32_t enemyTurnSkillID) const override;
};

// A one-wave quest of four cards.
class QuestDataStandIn final : public Ports::IQuestData,
                               public BattlePorts::IOpeningQuestData,
                               public BattlePorts::ISpecialMoveData,
                               public BattlePorts::ICardAbilityEffects {
public:
    int32_t deckHp = 1000;
    // None set: a miss costs the least a hit on the deck costs, 1.
    int32_t backWallDamage = 0;
    std::vector<BattlePorts::HeldSupportItem> supportItems;
    bool openingTalk = false;
    int32_t InitialDeckHp() const override { return deckHp; }
    int32_t BackWallDamage() const override { return backWallDamage; }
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
        // The move's own numbers (Param1..Param7) and its visual's resource id.
        std::array<int32_t, 7> specialMoveParams{};
        int32_t specialMoveResourceId = 0;
        // The move's size (SizeX, thousandths).
        int32_t specialMoveSizeX = 0;
        // The move's effect type (SkillEffectTypeID; 0 none).
        int32_t specialMoveEffectType = 0;
        // The card's passive ability effects (none by default).
        std::vector<BattlePorts::AbilityEffectValues> abilityEffects;
        // The card's player skill effects (its skill panel's skills).
        std::vector<PlayerSkillEffectOfCard> skillEffects;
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
    void SpecialMoveBallSkills(uint32_t ballSkillTableID, Engine::RecycledFrames::Vector<int32_t>& out) const override;
    std::optional<SpecialMoveEffectValues> SpecialMoveEffectOf(uint32_t ballSkillTableID) const override;
    int32_t SpecialMoveCostOfCard(int32_t cardIndex) const override;
    const std::vector<BattlePorts::AbilityEffectValues>& AbilityEffectsOfCard(int32_t cardIndex) const override;
    using IQuestData::PlayerSkillEffectsOfCard;
    void PlayerSkillEffectsOfCard(int32_t cardIndex, std::vector<PlayerSkillEffectOfCard>& out) const override {
        const Card* c = At(cardIndex);
        if (c) out.assign(c->skillEffects.begin(), c->skillEffects.end());
        else out.clear();
    }

private:
    const Card* At(int32_t cardIndex) const;
};

}  // namespace Ovani::Battle
