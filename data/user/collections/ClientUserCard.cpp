#include "data/user/collections/ClientUserCard.h"

#include <algorithm>

#include "data/master/CardRecords.h"
#include "data/master/MasterDataManager.h"
#include "data/master/SkillRecords.h"
#include "data/user/collections/SortSupport.h"
#include "data/user/collections/UserCardUtil.h"
#include "engine/core/Debug.h"

namespace Ovani::Utility {

ClientUserCard::ClientUserCard(const UserCard& card, const Master::MasterDataManager* master, std::string_view myId)
    : UserCardId(card.Id),
      UserId(card.UserId),
      CardID(card.CardId),
      Exp(card.Exp),
      SkillLevel(card.SkillLevel),
      Grade(card.Grade),
      IsProtected(card.IsProtected),
      isMine(!card.UserId.empty() && card.UserId == myId),
      Sequence(card.Sequence) {
    if (!master) return;  // the list that builds it reports the missing master once
    auto row = master->GetCard(card.CardId);
    if (!row) {
        Engine::Debug::LogError("[UserData] card " + std::to_string(card.CardId) + " has no master row");
        return;
    }
    Name = row->Name;
    Subname = row->Subname;
    SeriesId = row->SeriesId;
    SeriesName = master->GetSeriesName(row->SeriesId);
    Rarity = row->Rarity;
    Attribute = row->Attribute;
    Personality = row->Personality;
    SkillLevelUpTradeGroupId = row->SkillLevelUpTradeGroupId;
    AddGradeTradeGroupId = row->AddGradeTradeGroupId;
    SellTradeId = row->SellTradeId;
    BaseAttack = row->BaseAttack;
    BaseBallTime = row->BaseBallTime;
    BaseHp = row->BaseHp;

    ClientUserCardLevel lv;
    UserCardUtil::CalculateLevel(*master, Rarity, Exp, lv);
    Level = lv.level;
    MaxLevel = lv.maxLevel;
    NextLevelExp = lv.nextLevelExp;
    NextLevelRemainingExp = lv.nextLevelRemainingExp;
    MaxLevelRemainingExp = lv.maxLevelRemainingExp;
    Attack = UserCardUtil::CalculateAttack(Level, Rarity, Personality, BaseAttack);
    BallTime = UserCardUtil::CalculateBallTime(Level, Rarity, Personality, BaseBallTime);
    Hp = UserCardUtil::CalculateHp(Level, Rarity, Personality, BaseHp);

    auto cap = master->GetCardGrade(Rarity);
    MaxGrade = cap ? cap->MaxGrade : 0;
    ClientUserCardGradeBonus bonus;
    bonus.Initialize(master->GetCardGradeBonuses(row->GradeBonusGroupId).get(), MaxGrade, Grade);
    Bonus = bonus.Bonus;
    CharmSlotCount = bonus.CharmSlotCount;
    MaxCharmSlotCount = bonus.MaxCharmSlotCount;

    if (auto list = master->GetCardAbilities(card.CardId)) {
        for (const auto& ability : *list) {
            if (!ability) continue;
            abilities.push_back(ability);
            auto category = master->GetAbilityCategory(ability->CategoryId);
            abilityCategories.push_back(category);
            abilityFilterCategories.push_back(category ? master->GetAbilityFilterCategory(category->FilterCategoryId) : nullptr);
        }
    }
    specialMove = master->GetSpecialMove(card.CardId, SkillLevel);
    if (auto skills = master->GetPlayerSkill(card.CardId, SkillLevel)) {
        for (const auto& skill : *skills) {
            if (!skill) continue;
            playerSkills.push_back(skill);
            playerSkillCategories[skill->Id] = master->GetPlayerSkillCategory(skill->PlayerSkillCategoryId);
        }
    }
    for (const std::string* keyword : {&row->SearchKeyword1, &row->SearchKeyword2, &row->SearchKeyword3,
                                       &row->SearchKeyword4, &row->SearchKeyword5}) {
        if (!keyword->empty()) searchKeywords.push_back(UserCardUtil::ConvertSearchKeyword(*keyword));
    }
}

float ClientUserCard::BallTimeSec() const { return UserCardUtil::BallTimeSec(BallTime); }

Master::Rec<Master::AbilityCategory> ClientUserCard::GetAbilityCategory(uint32_t abilityCategoryId) const {
    return FindAbilityCategory(*this, abilityCategoryId);
}

Master::Rec<Master::AbilityFilterCategory> ClientUserCard::GetAbilityFilterCategory(uint32_t abilityCategoryId) const {
    for (size_t i = 0; i < abilityCategories.size(); ++i) {
        if (abilityCategories[i] && abilityCategories[i]->Id == abilityCategoryId) return abilityFilterCategories[i];
    }
    return nullptr;
}

uint32_t ClientUserCard::SortAbilityCategoryId() const { return SortAbilityCategoryIdOf(*this); }

bool ClientUserCard::HasAbilityFilterCategory(uint32_t filterCategoryId) const {
    return HasAbilityFilterCategoryOf(*this, filterCategoryId);
}

bool PassesCardConditions(const CardFilterConditions& filter, const ClientUserCard& card) {
    if (!filter.FilterCardAttributes.empty() &&
        std::find(filter.FilterCardAttributes.begin(), filter.FilterCardAttributes.end(), card.Attribute) ==
            filter.FilterCardAttributes.end()) {
        return false;
    }
    for (uint32_t id : filter.FilterCardAbilityIds) {
        if (!card.HasAbilityFilterCategory(id)) return false;
    }
    if (!filter.FilterCardRarities.empty() &&
        std::find(filter.FilterCardRarities.begin(), filter.FilterCardRarities.end(), card.Rarity) ==
            filter.FilterCardRarities.end()) {
        return false;
    }
    if (!PassesFlag(filter.FilterCardGradeFlag, card.Grade >= card.MaxGrade)) return false;
    if (!PassesFlag(filter.FilterCardCharmFlag, card.CharmSlotCount > 0)) return false;
    return filter.FilterCardSeriesId == 0 || filter.FilterCardSeriesId == card.SeriesId;
}

void AppendAbilityEntries(const ClientUserCardPtr& card, std::vector<ClientUserCardPtr>& out) { AppendAbilityCopies(card, out); }

// ----- the player's list -----

ClientUserCardList::ClientUserCardList(const std::vector<UserCard>& cards, const Master::MasterDataManager* master,
                                       std::string_view myId, const std::unordered_set<std::string>& deckCardIds,
                                       std::shared_ptr<ClientUserCardListFilterSortSettingList> settings, EventSource events)
    : settings_(std::move(settings)), events_(std::move(events)) {
    if (!settings_) settings_ = std::make_shared<ClientUserCardListFilterSortSettingList>();
    for (const auto& record : cards) {
        auto view = std::make_shared<ClientUserCard>(record, master, myId);
        view->isDeckSet = deckCardIds.count(view->UserCardId) != 0;
        Add(std::move(view));
    }
    Index();
    for (int32_t t = 0; t < static_cast<int32_t>(ClientUserCardListType::Count); ++t) {
        FilterAndSortList(static_cast<ClientUserCardListType>(t));
    }
}

void ClientUserCardList::FilterAndSortList(ClientUserCardListType type) {
    auto* slot = Slot(type);
    auto setting = settings_->GetFilterSortSetting(type);
    if (!slot || !setting) return;
    const EventBonusInfo events = events_ ? events_() : EventBonusInfo{};
    *slot = FilterAndSort(all(), *setting, events);
}

DisplayClientUserCardList ClientUserCardList::Filter(const std::vector<ClientUserCardPtr>& cards,
                                                     const ClientUserCardListFilterSetting& filter, const EventBonusInfo& events) {
    DisplayClientUserCardList out;
    const std::string keyword = UserCardUtil::ConvertSearchKeyword(filter.FilterCardName);
    std::unordered_set<std::string_view> extra;
    if (filter.ExtraSelectUserCardIds) extra.insert(filter.ExtraSelectUserCardIds->begin(), filter.ExtraSelectUserCardIds->end());
    for (const auto& card : cards) {
        bool keep = extra.count(card->UserCardId) != 0;
        if (!keep) {
            keep = PassesCardConditions(filter, *card) && PassesFlag(filter.FilterCardLockFlag, card->IsProtected) &&
                   PassesFlag(filter.FilterCardEventFlag, events.bonusRateByCardId.count(card->CardID) != 0);
            if (keep && !keyword.empty()) {
                keep = std::any_of(card->searchKeywords.begin(), card->searchKeywords.end(),
                                   [&](const std::string& k) { return k.find(keyword) != std::string::npos; });
            }
        }
        if (keep) out.cards_.push_back(card);
    }
    out.uniqueCount_ = static_cast<int32_t>(out.cards_.size());
    return out;
}

namespace {

int64_t CardKey(const ClientUserCard& c, ClientUserCardListSortType type, const EventBonusInfo& events) {
    switch (type) {
        case ClientUserCardListSortType::Ability: return c.SortAbilityCategoryId();
        case ClientUserCardListSortType::Level: return c.Level;
        case ClientUserCardListSortType::HP: return c.Hp;
        case ClientUserCardListSortType::BallTime: return c.BallTime;
        case ClientUserCardListSortType::Attack: return c.Attack;
        case ClientUserCardListSortType::Bonus: return c.Bonus;
        case ClientUserCardListSortType::Attribute: return static_cast<int32_t>(c.Attribute);
        case ClientUserCardListSortType::Rarity: return c.Rarity;
        case ClientUserCardListSortType::Grade: return c.Grade;
        case ClientUserCardListSortType::SeriesId: return c.SeriesId;
        case ClientUserCardListSortType::Get: return static_cast<int64_t>(c.Sequence);
        case ClientUserCardListSortType::Event: {
            auto it = events.bonusRateByCardId.find(c.CardID);
            return it == events.bonusRateByCardId.end() ? 0 : it->second;
        }
        case ClientUserCardListSortType::SkillLevel: return c.SkillLevel;
        default: return 0;  // a number that names no sort: the tie-breaks alone decide
    }
}

// A card's sort key and its tie-breaks side by side, so that the sort reads no card.
struct PackedCard {
    int64_t key;
    uint64_t sequence;
    int32_t attribute;
    uint32_t rarity, series, level, grade;
    uint32_t index;
};

}  // namespace

void ClientUserCardList::Sort(std::vector<ClientUserCardPtr>& entries, ClientUserCardListSortSetting& sort,
                              const EventBonusInfo& events) {
    if (sort.SortType == ClientUserCardListSortType::Event && !events.isOpen) {
        sort.SortType = ClientUserCardListSortType::Attribute;  // nothing to rank by: the stored sort falls back
    }
    if (sort.SortType == ClientUserCardListSortType::Ability) {
        std::vector<ClientUserCardPtr> expanded;
        expanded.reserve(entries.size() * 2);
        for (const auto& card : entries) AppendAbilityEntries(card, expanded);
        entries = std::move(expanded);
    }
    const bool descending = sort.SortOrder == ListSortOrder::Descending;
    const bool tieBreaks = sort.SortType != ClientUserCardListSortType::Event;
    std::vector<PackedCard> packed(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const ClientUserCard& c = *entries[i];
        packed[i] = {CardKey(c, sort.SortType, events), c.Sequence, static_cast<int32_t>(c.Attribute), c.Rarity, c.SeriesId,
                     c.Level, c.Grade, static_cast<uint32_t>(i)};
    }
    // Ties: attribute and series ascending, rarity, level, grade and acquisition descending,
    // whatever the order; the event sort has none.
    std::stable_sort(packed.begin(), packed.end(), [&](const PackedCard& a, const PackedCard& b) {
        if (a.key != b.key) return descending ? a.key > b.key : a.key < b.key;
        if (!tieBreaks) return false;
        if (a.attribute != b.attribute) return a.attribute < b.attribute;
        if (a.rarity != b.rarity) return a.rarity > b.rarity;
        if (a.series != b.series) return a.series < b.series;
        if (a.level != b.level) return a.level > b.level;
        if (a.grade != b.grade) return a.grade > b.grade;
        return a.sequence > b.sequence;
    });
    std::vector<ClientUserCardPtr> sorted;
    sorted.reserve(entries.size());
    for (const auto& p : packed) sorted.push_back(std::move(entries[p.index]));
    entries = std::move(sorted);
}

DisplayClientUserCardList ClientUserCardList::FilterAndSort(const std::vector<ClientUserCardPtr>& cards,
                                                            ClientUserCardListFilterSortSetting& setting,
                                                            const EventBonusInfo& events) {
    DisplayClientUserCardList list = Filter(cards, setting.FilterSetting, events);
    Sort(list.cards_, setting.SortSetting, events);
    return list;
}

}  // namespace Ovani::Utility
