#pragma once
// The bridge between the out-game and a battle: the game the server hands over (or the first
// tutorial battle's own), the quest and its opening and field settings, the four battle cards and
// the owner of each card slot, the deduplicated skill and special-move effects of the deck, each
// wave's formation bytes and boss picture, and the finish, retire and continue requests.
// One per client, made on first use and dropped when the battle's root scene goes.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/assetsystem/Handle.h"
#include "battle/flow/InGameUserCard.h"
#include "battle/ports/CardAbilityPorts.h"
#include "battle/ports/OpeningPorts.h"
#include "battle/ports/QuestDataPorts.h"
#include "battle/ports/SpecialMovePorts.h"
#include "data/master/QuestRecords.h"
#include "data/master/schedules/QuestSchedules.h"
#include "engine/loop/Task.h"
#include "framework/Singleton.h"
#include "net/api/game/GameRequests.h"
#include "net/ports/BattlePorts.h"
#include "net/room/RoomEventRecords.h"

namespace Engine {
class Object;
class World;
}

namespace Ovani::Battle {

class InGameDataManager : public Framework::Singleton<InGameDataManager>,
                          public Ports::IBattleQuestData,
                          public Network::Ports::IQuestData,
                          public BattlePorts::IOpeningQuestData,
                          public BattlePorts::ISpecialMoveData,
                          public BattlePorts::ICardAbilityEffects {
public:
    static constexpr const char* WavePositionDataFileRoot = "Wave/";
    static constexpr const char* BossInfoSpriteRoot = "BossInfo/";
    static constexpr int32_t kCardCount = 4;
    static constexpr uint32_t kTutorialQuestId = 9900101;

    using Framework::Singleton<InGameDataManager>::Dispose;

    InGameDataManager();

    // Back to the empty state of a new battle.
    void Initialize();
    // Each returns an empty string on success, else why the battle cannot be set up from what
    // the server or the master data gave; the caller ends the load then (nothing here is
    // half-used: every later read checks IsSetUp()).
    std::string SetUserGameInfo(std::shared_ptr<const Api::Game::UserGameInfo> info);
    std::string SetUpTutorialData(const Master::QuestGroup& group, const Master::Quest& quest);
    bool IsSetUp() const { return setUp_; }

    // Each wave's boss picture, then its formation bytes, one after the other. Returns false
    // (with the reason in `error`) when the asset service raised an error; a load that merely
    // yields nothing leaves that wave without bytes or picture.
    Engine::Task<bool> LoadWaveItemAssets(std::shared_ptr<std::string> error = nullptr);

    // ----- lookups -----
    const std::vector<uint8_t>* GetWaveItem(uint32_t questWaveID) const;
    std::shared_ptr<Engine::Object> GetBossInfoSprite(uint32_t questWaveID) const;
    bool IsSetSupportItem(uint32_t supportItemEffectID) const;
    uint32_t GetSupportItemParameter(uint32_t supportItemEffectID) const;
    static AttributeID GetAttributeID(CardAttribute attribute);
    Master::Rec<Master::PlayerSkillEffect> GetPlayerSkillEffect(uint32_t playerSkillEffectId);
    const Master::RecordList<Master::SpecialMoveEffect>& GetSpecialMoveEffect(uint32_t specialMoveId);
    const Api::Game::PlayerInfo* GetPlayerInfoFromOrder(int32_t order) const;
    // The first card slot whose owner has this user id; 0 when none.
    int32_t GetPlayerID(const std::string& userId) const;

    // ----- requests (sent at once; the caller awaits them) -----
    // `roomUserIds`: the room's players in list order; empty in a solo battle (the own id goes).
    std::shared_ptr<Api::Game::GameGameFinishRequest> FinishGame(uint32_t clearTime,
                                                                 const std::vector<std::string>& roomUserIds);
    std::shared_ptr<Api::Game::GameRetireRequest> RetireGame() const;
    std::shared_ptr<Api::Game::GameContinueRequest> ContinueGame() const;
    // What a continue costs in crystals (the master data's constant); none when the constant is
    // missing or not a whole number, and then no continue can be paid for.
    static std::optional<uint64_t> ContinueCrystalCost();
    // Whether the current world's user holds the crystals a continue costs.
    static bool CanPayContinue();
    std::shared_ptr<Api::Game::GameContinueForGuestRequest> ContinueForGuestGame() const;
    // The same requests made but not sent.
    std::shared_ptr<Api::Game::GameGameFinishRequest> MakeFinishGame(uint32_t clearTime,
                                                                     const std::vector<std::string>& roomUserIds);
    // That request's body alone, for a sender of its own: the manager's own, which the next
    // call fills anew, so the finish's frame reuses the lists it made with the manager.
    const Api::Game::GameFinishBody& MakeFinishBody(uint32_t clearTime, const std::vector<std::string>& roomUserIds);
    std::shared_ptr<Api::Game::GameContinueRequest> MakeContinueGame() const;
    std::shared_ptr<Api::Game::GameContinueForGuestRequest> MakeContinueForGuestGame() const;

    // ----- read-only properties -----
    uint32_t QuestId() const override { return gameInfo_ ? gameInfo_->QuestId : 0; }
    int32_t MaxQuestWave() const override;
    uint32_t GameStartWaveId() const override { return quest_ ? quest_->QuestWaveId : 0; }
    std::vector<uint32_t> QuestWaveIds() const override;
    int32_t QuestCategory() const { return questGroup_ ? questGroup_->QuestCategory : 0; }
    uint32_t QuestGroupId() const { return questGroup_ ? questGroup_->Id : 0; }
    uint32_t StageId() const { return questGroup_ ? questGroup_->StageId : 0; }
    std::string QuestTitle() const { return questGroup_ ? questGroup_->Title : std::string(); }
    std::string StageSceneName() const;
    uint32_t QuestDifficulty() const { return quest_ ? quest_->Difficulty : 0; }
    bool QuestAlwaysSRank() const { return quest_ && quest_->AlwaysSRank; }
    uint32_t QuestTimeRewardId() const { return quest_ ? quest_->TimeRewardId : 0; }
    int32_t PlayerCount() const { return gameInfo_ ? static_cast<int32_t>(gameInfo_->PlayerInfos.size()) : 0; }
    const std::vector<std::shared_ptr<InGameUserCard>>& InGameCardArray() const { return inGameCardArray_; }
    const std::map<int32_t, Api::Game::PlayerInfo>& InGamePlayerInfoOrderList() const { return owners_; }
    uint32_t DeckHp() const { return deckHp_; }
    uint32_t ClearTime() const { return clearTime_; }
    bool UseSupportItem() const { return !supportItems_.empty(); }
    std::vector<Master::Rec<Master::SupportItem>> SupportItems() const;
    const Master::RecordList<Master::PlayerSkillEffect>& InGameCardPlayerSkillEffectAllList() const {
        return playerSkillEffectAll_;
    }
    const Master::RecordList<Master::SpecialMoveEffect>& InGameSpecialMoveEffectAllList() const {
        return specialMoveEffectAll_;
    }
    const Master::Rec<Master::QuestOpeningTalkPattern>& QuestOpeningTalkPattern() const { return talkPattern_; }
    const Master::Rec<Master::FieldItemSetting>& FieldItemSetting() const { return fieldItemSetting_; }
    std::optional<Network::Ports::SupplyItemRates> FieldSupplyItemRates() const override;
    const Master::Rec<Master::BackWallDamageSetting>& BackWallDamageSetting() const { return backWallDamageSetting_; }
    const Master::Rec<Master::FieldSetting>& FieldSetting() const { return fieldSetting_; }
    const std::shared_ptr<const Api::Game::GameInfo>& gameInfo() const { return gameInfo_; }
    const std::shared_ptr<const Api::Game::UserGameInfo>& userGameInfo() const { return userGameInfo_; }

    // The battle's quest data as the opening reads it.
    int32_t InitialDeckHp() const override { return static_cast<int32_t>(deckHp_); }
    int32_t BackWallDamage() const override;
    std::vector<BattlePorts::HeldSupportItem> HeldSupportItems() const override;
    bool HasOpeningTalk() const override { return static_cast<bool>(talkPattern_); }

    // The battle's quest data as the players and cut-ins read it.
    const std::vector<int32_t>& characterIds() const override { return characterIds_; }
    int32_t naviCharacterId() const override { return naviCharacterId_; }
    bool isHideNavigationCharacter() const override { return isHideNavigationCharacter_; }
    bool isTutorial() const override { return isTutorial_; }
    std::string_view PlayerName(int32_t orderIndex) const override;

    // The battle cards as the director, the balls and the room read them. A card's ball skill is
    // the first effect of its special move; a move without effects gives none.
    int32_t InGameCardCount() const override { return static_cast<int32_t>(inGameCardArray_.size()); }
    uint32_t CardIdOfCard(int32_t cardIndex) const override;
    std::optional<uint32_t> SpecialMoveIdOfCard(int32_t cardIndex) const override;
    std::optional<int32_t> BallTimeOfCard(int32_t cardIndex) const override;
    AttributeID AttributeOfCard(int32_t cardIndex) const override;
    // The special-shot choice: the ball skills of the battle cards' special-move effects, and a
    // card's move cost.
    void SpecialMoveBallSkills(uint32_t ballSkillTableID, Engine::RecycledFrames::Vector<int32_t>& out) const override;
    int32_t SpecialMoveCostOfCard(int32_t cardIndex) const override;
    float CriticalRateOfCard(int32_t cardIndex) const override;
    float SpecialMoveCriticalRateOfCard(int32_t cardIndex) const override;
    std::optional<int32_t> AttackOfCard(int32_t cardIndex) const override;
    std::optional<SpecialMoveEffectValues> SpecialMoveEffectOf(uint32_t ballSkillTableID) const override;
    using IQuestData::PlayerSkillEffectsOfCard;
    void PlayerSkillEffectsOfCard(int32_t cardIndex, std::vector<PlayerSkillEffectOfCard>& out) const override;
    bool IsTutorial() const override { return isTutorial_; }
    const std::vector<BattlePorts::AbilityEffectValues>& AbilityEffectsOfCard(int32_t cardIndex) const override;
    // Offers the quest data to the world's battle (and withdraws it).
    void ProvideTo(Engine::World& world);
    void WithdrawFrom(Engine::World& world);

    // The picture and bytes addresses of a wave.
    static std::string BossInfoAddress(uint32_t bossInfo);
    static std::string WaveAddress(uint32_t enemyPositionId);

protected:
    void Dispose(bool disposing) override;

private:
    const InGameUserCard* CardAt(int32_t cardIndex) const;
    // Steps shared by the server's game and the tutorial's own, from the quest on.
    std::string SetUpFrom(std::shared_ptr<const Api::Game::GameInfo> info, const Master::QuestGroup& group,
                          const Master::Quest& quest);
    void ReleaseBossImages();

    std::optional<Master::QuestGroup> questGroup_;
    std::optional<Master::Quest> quest_;
    std::shared_ptr<const Api::Game::UserGameInfo> userGameInfo_;
    std::shared_ptr<const Api::Game::GameInfo> gameInfo_;
    std::map<uint32_t, std::vector<uint8_t>> waveBytes_;
    std::map<uint32_t, AssetSystem::HandlePtr> bossImages_;
    std::vector<std::shared_ptr<InGameUserCard>> inGameCardArray_;
    std::map<int32_t, Api::Game::PlayerInfo> owners_;
    Master::Rec<Master::QuestOpeningSetting> openingSetting_;
    Master::Rec<Master::QuestOpeningPartyPattern> partyPattern_;
    Master::Rec<Master::QuestOpeningTalkPattern> talkPattern_;
    Master::Rec<Master::FieldSetting> fieldSetting_;
    Master::Rec<Master::FieldItemSetting> fieldItemSetting_;
    Master::Rec<Master::BackWallDamageSetting> backWallDamageSetting_;
    uint32_t deckHp_ = 0;
    std::map<uint32_t, Master::Rec<Master::PlayerSkillEffect>> playerSkillEffectCache_;
    Master::RecordList<Master::PlayerSkillEffect> playerSkillEffectAll_;
    std::map<uint32_t, Master::RecordList<Master::SpecialMoveEffect>> specialMoveEffectCache_;
    Master::RecordList<Master::SpecialMoveEffect> specialMoveEffectAll_;
    std::map<uint32_t, Master::Rec<Master::SupportItem>> supportItems_;
    uint32_t clearTime_ = 0;
    Api::Game::GameFinishBody finishBody_;
    std::vector<int32_t> characterIds_{10101, 10201, 10301, 10401};
    int32_t naviCharacterId_ = 10901;
    bool isHideNavigationCharacter_ = false;
    bool isTutorial_ = false;
    bool setUp_ = false;
};

}  // namespace Ovani::Battle
