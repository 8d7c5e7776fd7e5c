#pragma once
// MasterDataManager: the one owner of the master tables in memory. It runs the load cycle (the
// master list, the cache check, the parse of the up-to-date cached tables on a worker, the
// download of the changed ones), builds the derived indices and answers the lookups of the
// screens and the battle.
//
// The steps are run one at a time by the start-up scenes' job queues, and the lookups only after
// them, all on the main thread; nothing locks the tables, the job order keeps writers and
// readers apart.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterFile.h"
#include "data/master/MasterIndices.h"
#include "data/master/MasterRegistry.h"
#include "data/master/MasterSources.h"
#include "data/master/MasterTables.h"
#include "engine/core/Event.h"
#include "engine/loop/Task.h"
#include "framework/SingletonComponent.h"

namespace Framework {
class Packer;
}
namespace Framework::Flow {
class AsyncTaskFlow;
}

namespace Ovani::Master {

// The fixed values of the master download: settings with the built-in defaults, one copy per
// client (an Engine::World service). The cache password, salt and rounds are PackerSettings'.
struct MasterSettings {
    // AES-256 key of the table bodies, as its UTF-8 bytes: must be the content server's.
    std::string downloadKey = std::string(DefaultDownloadKey());
    // A downloaded body is refused unless its SHA-256, in lower-case hex, is the listed hash.
    bool verifyBodyHash = true;

    static std::string_view DefaultDownloadKey();
};

// A read-only view of the keys or of the values of a keyed table, holding the container it was
// taken from.
template <class Map, bool Keys>
class TableView {
public:
    explicit TableView(std::shared_ptr<const Map> map) : map_(std::move(map)) {}
    struct iterator {
        typename Map::const_iterator it;
        decltype(auto) operator*() const {
            if constexpr (Keys) return (it->first);
            else return (it->second);
        }
        iterator& operator++() {
            ++it;
            return *this;
        }
        bool operator==(const iterator& o) const { return it == o.it; }
    };
    iterator begin() const { return {map_->begin()}; }
    iterator end() const { return {map_->end()}; }
    size_t size() const { return map_->size(); }
    bool empty() const { return map_->empty(); }

private:
    std::shared_ptr<const Map> map_;
};

// The lists the scans of one table gave, by argument, while that table stays in place: a list a
// lookup hands out is held here too, so it outlives the statement that asked for it (a range
// over `*GetList(...)` keeps no temporary of its own alive). A new table empties it at the next
// lookup. Main thread only, as the lookups are.
template <class T>
class ScanLists {
public:
    // The list of `key` in `table`, made by `make` the first time.
    template <class Make>
    const ListTable<T>& Get(const ListTable<T>& table, uint32_t key, Make make) {
        if (source_ != table) {
            source_ = table;
            lists_.clear();
        }
        auto it = lists_.find(key);
        if (it == lists_.end()) it = lists_.emplace(key, make()).first;
        return it->second;
    }

private:
    ListTable<T> source_;
    OrderedMap<uint32_t, ListTable<T>> lists_;
};

class MasterDataManager : public Framework::SingletonComponent<MasterDataManager> {
public:
    using Bytes = std::vector<uint8_t>;
    using ByteView = std::span<const uint8_t>;

    static constexpr size_t HashSize = 64;
    static constexpr const char* FolderName = "Master";
    static constexpr int MaxParallelSendAPIRequest = 4;

    // One table of the cache check: its list entry and, when a file could be read, the whole file.
    struct DataBinaryInfo {
        std::optional<Bytes> Binary;
        ::Ovani::Master::Master Master;
    };

    MasterDataManager();
    ~MasterDataManager() override;

    // The seams of the cycle. The list source and the file fetcher default to the game API
    // pipeline (the world's connection manager), the cache store to the files under the
    // application's persistent data folder.
    void SetListSource(std::shared_ptr<IMasterListSource> source) { listSource_ = std::move(source); }
    void SetFileFetcher(std::shared_ptr<IMasterFileFetcher> fetcher) { fetcher_ = std::move(fetcher); }
    void SetCacheStore(std::shared_ptr<IMasterCacheStore> store) { cache_ = std::move(store); }
    IMasterListSource& listSource();
    IMasterFileFetcher& fileFetcher();
    IMasterCacheStore& cacheStore();

    // ----- load cycle -----

    // Requests the master list (language Ja) and keeps its reply; true when it came.
    Engine::Task<bool> GetMasterDataList();
    const std::optional<MasterListReply>& masterList() const { return masterList_; }

    // Sorts every listed table into "parse from the cache" or "download", then sets AllDLSize.
    // The files are read on the thread pool. A file that cannot be a cache file (shorter than
    // its trailer, or a trailer that is no hash) is deleted; one of another hash is an older
    // table, left for its download to replace.
    Engine::Task<void> LoadDataBinary();
    Engine::Task<void> LoadDataBinaryAsync(std::vector<Master> masters);
    int64_t CalcOldDataBinarySize() const;

    // Downloads the tables waiting for it, at most four at once; true when none failed. A table
    // that was not stored stays waiting, so calling it again retries exactly those.
    Engine::Task<bool> DownloadMaster();
    Engine::Task<bool> UpdateOldDataBinaryAsync(std::string urlEndpoint, std::function<void(int64_t)> progress);

    // Parses the up-to-date cached tables on a worker thread and comes back to the main thread.
    // A cached table that cannot be parsed has its file deleted and goes to the download list.
    Engine::Task<void> DeserializeDataBinariesAsync();
    std::unique_ptr<Framework::Flow::AsyncTaskFlow> CreateDeserializeFlow();

    void DeleteCache();
    void Terminate();

    int64_t AllDLSize() const { return allDLSize_; }
    int64_t DownloadedSize() const { return downloadedSize_; }
    Engine::Event<void()> OnCompleteDLMasterData;

    const std::vector<DataBinaryInfo>& dataBinaries() const { return dataBinaries_; }
    const std::vector<DataBinaryInfo>& oldDataBinaries() const { return oldDataBinaries_; }

    // ----- parse -----

    // Decrypts one table body, reads it into the table's container and, with saveFlag, returns
    // the table's cache body (the records written again and sealed under the cache key). An
    // unknown name logs a warning and returns nothing. Errors leave the table as it was.
    std::optional<Bytes> Deserialize(std::string_view databaseName, ByteView dataByte, ByteView keyByte,
                                     ByteView initVecByte, bool saveFlag);
    // The cached form: the whole cache file, whose last HashSize bytes are its hash trailer.
    void Deserialize(std::string_view databaseName, ByteView allBytes);

    const MasterTables& tables() const { return tables_; }

    // ----- derived indices -----

    void CreateInnterMaster();

    // ----- cards and their growth -----

    Rec<Card> GetCard(uint32_t id) const;
    TableView<RecordDictionary<Card>, true> GetCardKey() const { return TableView<RecordDictionary<Card>, true>(tables_.cards); }
    TableView<RecordDictionary<Card>, false> GetCardValues() const {
        return TableView<RecordDictionary<Card>, false>(tables_.cards);
    }
    std::string GetSeriesName(uint32_t id) const;
    TableView<RecordDictionary<Series>, false> GetAllSeries() const {
        return TableView<RecordDictionary<Series>, false>(tables_.series);
    }
    // The rarity's levels by level; the list belongs to the index build (see ScanLists).
    ListTable<CardLevel> GetCardLevels(uint32_t rarity) const;
    Rec<CardLevel> GetCardLevel(uint32_t rarity, uint32_t level) const;
    Rec<CardMaxLevel> GetCardMaxLevel(uint32_t rarity) const;
    Rec<CardGrade> GetCardGrade(uint32_t groupId) const;
    ListTable<CardGradeBonus> GetCardGradeBonuses(uint32_t groupId) const;
    Rec<CardAddExpBonus> GetCardAddExpBonus(uint32_t id) const;
    ListTable<CardAddExpTrade> GetCardAddExpTrades() const { return tables_.card_add_exp_trades; }
    ListTable<CardAddExpCostItemSet> GetCardAddExpCostItemSets(uint32_t itemSetId) const;
    std::shared_ptr<const RecordDictionary<CardSkillLevelUpTrade>> GetCardSkillLevelUpTrades(uint32_t groupId) const;
    ListTable<CardSkillLevelUpCostItemSet> GetCardSkillLevelUpCostItemSets(uint32_t itemSetId) const;
    ListTable<CardAddGradeTrade> GetCardAddGradeTrades(uint32_t groupId) const;
    Rec<CardAddGradeCostItemSet> GetCardAddGradeCostItemSet(uint32_t itemSetId) const;
    Rec<CardSellTrade> GetCardCardSellTrade(uint32_t sellTradeId) const;
    ListTable<CardSellTradeItemSet> GetCardSellTradeItemSets(uint32_t sellTradeItemSetId) const;
    Rec<KizunaSeason> GetKizunaSeason(uint32_t sceasonId) const;
    // The season's rewards by receive point (stable); the list is held by the manager too.
    ListTable<KizunaReward> GetKizunaRewardsForSeasonID(uint32_t checkSceasonId) const;
    Rec<GradeMaxReward> GetGradeMaxReward(ItemCategory itemCategory, uint32_t rarity) const;

    // ----- abilities, skills, special moves -----

    Rec<Ability> GetAbility(uint32_t abilityId) const;
    Rec<AbilityCategory> GetAbilityCategory(uint32_t abilityCategoryId) const;
    Rec<AbilityFilterCategory> GetAbilityFilterCategory(uint32_t abilityFilterCategoryId) const;
    // By Id ascending; with isCharmCategoryOnly, without the entries hidden from the charm filter.
    RecordList<AbilityFilterCategory> GetAllAbilityFilterCategory(bool isCharmCategoryOnly) const;
    ListTable<Ability> GetCardAbilities(uint32_t id) const;
    ListTable<AbilityEffect> GetAbilityEffect(uint32_t abilityId) const;
    Rec<SpecialMove> GetSpecialMove(uint32_t id, uint32_t skillLevel) const;
    DictionaryTable<SpecialMove> GetSpecialMoveDictionary() const { return tables_.special_moves; }
    void GetSpecialMoveEffect(uint32_t specialMoveId, RecordList<SpecialMoveEffect>& result) const;
    ListTable<PlayerSkill> GetPlayerSkill(uint32_t id, uint32_t skillLevel) const;
    Rec<PlayerSkill> GetPlayerSkill(uint32_t playerSkillId) const;
    DictionaryTable<PlayerSkill> GetPlayerSkillDictionary() const { return tables_.player_skills; }
    Rec<PlayerSkillCategory> GetPlayerSkillCategory(uint32_t playerSkillCategoryId) const;
    Rec<PlayerSkillEffect> GetPlayerSkillEffect(uint32_t playerSkillEffectId) const;
    void GetPlayerSkillEffect(uint32_t playerSkillId, RecordList<PlayerSkillEffect>& result) const;
    std::vector<PlayerSkillID> GetPlayerSkillIDList() const { return {}; }
    std::vector<BallSkillID> GetBallSkillIDList() const { return {}; }

    // ----- quests, waves and stages -----

    RecordList<QuestWave> GetQuestWaveList(uint32_t questId) const;
    // GetQuestWaveList's size, for the battle that reads it every frame.
    size_t CountQuestWaves(uint32_t questId) const;
    Rec<QuestWave> GetQuestWave(uint32_t waveId) const;
    // By the wave the route leaves from, not by the route's own id; one row.
    Rec<QuestWaveRoute> GetQuestWaveRoutes(uint32_t waveId) const;
    Rec<QuestOpeningSetting> GetQuestOpeningSetting(uint32_t questId) const;
    Rec<QuestOpeningPartyPattern> GetQuestOpeningPartyPattern(uint32_t id) const;
    Rec<QuestOpeningTalkPattern> GetQuestOpeningTalkPattern(uint32_t id) const;
    Rec<FieldSetting> GetFieldSetting(uint32_t id) const;
    Rec<FieldItemSetting> GetFieldItemSetting(uint32_t id) const;
    Rec<BackWallDamageSetting> GetBackWallDamageSetting(uint32_t id) const;
    Rec<SupportItem> GetSupportItem(uint32_t supportItemId) const;
    RecordList<QuestSupportItem> GetQuestSupportItemList(uint32_t patternID) const;
    Rec<QuestDetail> GetQuestDetail(uint32_t questDetailId) const;
    Rec<GimmickDetail> GetGimmickDetail(uint32_t gimmickId) const;
    RecordList<GimmickDetail> GetAllGimmmickDetail() const;
    Rec<QuestClearPreCondition> GetQuestClearPreCondition(uint32_t questId) const;

    // ----- story (no lookup here logs) -----

    RecordList<StoryPart> GetStoryPartList() const;
    Rec<StoryPart> GetStoryPart(uint32_t partID) const;
    Rec<StoryPart> GetStoryPartForChapterGroupId(uint32_t chapterGroupId) const;
    Rec<StoryChapter> GetStoryChapter(uint32_t chapterID) const;
    Rec<StoryChapter> GetStoryChapterForSectionGroupId(uint32_t sectionGroupId) const;
    RecordList<StoryChapter> GetStoryChapterList(uint32_t groupID) const;
    int32_t GetChapterQuestCount(uint32_t sectionGroupId) const;
    Rec<StorySection> GetStorySection(uint32_t storySectionId) const;
    RecordList<StorySection> GetStorySectionList(uint32_t groupID) const;
    Rec<Scenario> GetScenario(uint32_t storyQuestId) const;
    RecordList<Scenario> GetScenarios() const;
    RecordList<ScenarioFirstClearRewardItemSet> GetScenarioFirstClearRewardList(uint32_t firstClearRewardItemSetId) const;
    RecordList<ChapterCompleteRewardItemSet> GetChapterCompleteRewardList(uint32_t chapterCompleteRewardItemSetId) const;

    // ----- enemies -----

    Rec<Enemy> GetEnemy(uint32_t objectID) const;
    Rec<EnemyParameter> GetEnemyParameter(uint32_t enemyParameterID) const;
    Rec<EnemyObstacle> GetEnemyObstacle(uint32_t enemyObstacleID) const;
    Rec<EnemyTurnSkill> GetEnemyTurnSkill(uint32_t enemyTurnSkillID) const;
    Rec<EnemyTurnSkillInfo> GetEnemyTurnSkillInfo(uint32_t enemySkillID) const;
    Rec<EnemyType> GetEnemyType(uint32_t getEnemyType) const;

    // ----- charms -----

    Rec<Charm> GetCharm(uint32_t id) const;
    TableView<RecordDictionary<Charm>, false> GetCharmValues() const {
        return TableView<RecordDictionary<Charm>, false>(tables_.charms);
    }
    ListTable<CharmAbilitySet> GetCharmAbilitySets(uint32_t charmId) const;
    Rec<CharmGrade> GetCharmGrade(uint32_t charmRarity) const;
    Rec<CharmSellTrade> GetCharmSellTrade(uint32_t sellTradeId) const;
    ListTable<CharmSellTradeItemSet> GetCharmSellTradeItemSets(uint32_t sellTradeItemSetId) const;
    ListTable<CharmAddGradeTrade> GetCharmAddGradeTrades(uint32_t groupId) const;
    Rec<CharmAddGradeCostItemSet> GetCharmAddGradeCostItemSet(uint32_t itemSetId) const;

    // ----- items and the special box (nothing here logs) -----

    Rec<Item> GetItem(ItemCategory itemCategory, uint32_t itemiId) const;
    Rec<SpecialBox> GetSpecialBox(uint32_t specialBoxId) const;
    // The boxes of a group, highest rarity first (equal rarities in table order).
    RecordList<SpecialBox> GetSpecialBoxGroupArray(uint32_t groupId) const;
    RecordList<SpecialBoxItemGroup> GetSpecialBoxItemGroups(uint32_t specialBoxId) const;
    RecordList<SpecialBoxItem> GetSpecialBoxItem(uint32_t specialBoxItemGroupId) const;
    // Every item a box may give, each (category, id) once, as the row met first.
    RecordList<SpecialBoxItem> SpecialBoxItemLotteryItemList(uint32_t specialBoxId) const;

    // ----- constants, ranks, titles, missions, login bonuses, stamina items -----

    Rec<CommonConstant> GetCommonConstant(const std::string& keyName) const;
    // The highest rank whose threshold the experience has reached; below the first threshold
    // the first rank, and 0 with no ranks loaded.
    uint32_t GetPlayerRankIndex(uint64_t playerExp) const;
    uint32_t MaxPlayerRank() const;
    Rec<PlayerRank> GetPlayerRank(uint32_t playerRankId) const;
    Rec<ProfileTitle> GetProfileTitle(uint32_t profileTitleId) const;
    RecordList<ProfileTitle> GetAllProfileTitles() const;
    Rec<Mission> GetMission(uint32_t missionId) const;
    Rec<LoginBonus> GetLoginBonus(uint32_t loginBonusId) const;
    RecordList<LoginBonusItem> GetLoginBonusItems(uint32_t loginBonusId) const;
    Rec<LoginBonusItem> GetLoginBonusItem(uint32_t loginBonusItemId) const;
    Rec<StaminaRecoveryItem> GetStaminaRecoveryItem(uint32_t id) const;

    // ----- quest rewards and costs -----

    Rec<QuestClearTimeReward> GetQuestClearTimeReward(uint32_t timeRewardId) const;
    ListTable<QuestFirstClearRewardItemSet> GetQuestFirstClearRewardList(uint32_t questFirstClearRewardItemSetId) const;
    ListTable<QuestBonusRewardLottery> GetQuestBonusRewardLotteries(uint32_t groupdId) const;
    // The set's rows in table order; a set without rows logs and gives an empty list, never
    // nothing. The list is held by the manager too, so it outlives the call.
    ListTable<QuestConsumeItemSet> GetConsumeItemSetList(uint32_t consumeItemSetId) const;
    Rec<QuestMainRewardIcon> GetQuestMainRewardIcon(uint32_t questId) const;
    Rec<QuestGroupMainRewardIcon> GetQuestGroupMainRewardIcon(uint32_t groupId) const;
    Rec<QuestGroupSRankCompleteRewardItemSet> GetQuestGroupSRankCompleteRewardItemSet(
        uint32_t sRankCompleteRewardItemSetId) const;

private:
    // What a parse on a worker needs of the client, taken on the main thread: a worker never
    // creates a world service.
    struct CacheSecret {
        std::string password;
        std::vector<uint8_t> salt;
        int iterations = 1000;
        const Framework::Packer* packer = nullptr;
    };
    struct DownloadRun;
    struct DerivedKeys;

    CacheSecret CurrentCacheSecret() const;
    void DeriveCacheKey(const CacheSecret& secret, Bytes& key, Bytes& iv) const;
    std::optional<Bytes> Deserialize(std::string_view databaseName, ByteView dataByte, ByteView keyByte,
                                     ByteView initVecByte, bool saveFlag, const CacheSecret& secret);
    void DeserializeCached(std::string_view databaseName, ByteView allBytes, const CacheSecret& secret);
    Engine::Task<void> DownloadOne(std::shared_ptr<DownloadRun> run, size_t index);
    Engine::Task<void> SetMasterDataAsync(std::string databaseName, std::string hash, Bytes dataByte);
    Engine::Task<void> SaveAsync(std::string databaseName, std::string hash, Bytes dataByte);

    // A failed cache write tells the player once a session, not once a table.
    bool toldCacheWriteFailure_ = false;

    std::vector<DataBinaryInfo> dataBinaries_;
    std::vector<DataBinaryInfo> oldDataBinaries_;
    int64_t allDLSize_ = 0;
    int64_t downloadedSize_ = 0;

    MasterTables tables_;
    MasterIndices indices_;
    mutable ScanLists<KizunaReward> kizunaRewardsBySeason_;
    mutable ScanLists<QuestConsumeItemSet> consumeItemSetsById_;

    // The cache key derived from the last secret asked for: the derivation is slow by design and
    // every table of a load uses the same key.
    std::unique_ptr<DerivedKeys> derivedKeys_;

    std::optional<MasterListReply> masterList_;
    std::shared_ptr<IMasterListSource> listSource_;
    std::shared_ptr<IMasterFileFetcher> fetcher_;
    std::shared_ptr<IMasterCacheStore> cache_;
};

}  // namespace Ovani::Master
