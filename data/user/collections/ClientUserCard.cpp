#include "data/user/collections/ClientUserCard.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>

#include "data/master/CardRecords.h"
#include "data/master/MasterDataManager.h"
#include "data/master/SkillRecords.h"
#include "data/user/collections/SortSupport.h"
#include "data/user/collections/UserCardUtil.h"
#include "engine/core/Debug.h"

namespace Ovani::Utility {

ClientUserCard::ClientUserCard(const UserCard& card, const Master::MasterDataManager* master, std::string_view myId)
    : Sequence(card.Sequence),
      CardID(card.CardId),
      Grade(card.Grade),
      SkillLevel(card.SkillLevel),
      IsProtected(card.IsProtected),
      isMine(!card.UserId.empty() && card.UserId == myId),
      UserCardId(card.Id),
      UserId(card.UserId),
      Exp(card.Exp) {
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

namespace {

// A flag's test made once: what it answers for a true and for a false property.
struct FlagTest {
    bool whenTrue, whenFalse;
    explicit FlagTest(ListFilterFlag flag) : whenTrue(PassesFlag(flag, true)), whenFalse(PassesFlag(flag, false)) {}
    bool Passes(bool property) const { return property ? whenTrue : whenFalse; }
    bool TestsNothing() const { return whenTrue && whenFalse; }
};

// A set of numbers below 64 as a bit mask, for a pass that tests it without a branch.
struct NarrowSet {
    uint64_t mask;
    bool any;  // the set is empty: it holds every value
    template <class V>
    [[gnu::always_inline]] bool Holds(V value) const {
        const auto bits = static_cast<uint64_t>(value);
        return any | ((bits < 64) & static_cast<bool>(mask >> (bits & 63) & 1));
    }
};

// A set of small numbers as a bit mask when every member is below 64, else the list itself.
class SmallSet {
public:
    template <class V>
    explicit SmallSet(const std::vector<V>& values) : any_(values.empty()) {
        for (const V v : values) {
            const auto bits = static_cast<uint64_t>(v);
            if (bits >= 64) wide_ = true;
            else mask_ |= uint64_t{1} << bits;
        }
        if (wide_) {
            for (const V v : values) list_.push_back(static_cast<uint64_t>(v));
        }
    }
    // True for every value when the set is empty.
    template <class V>
    [[gnu::always_inline]] bool Holds(V value) const {
        if (any_) return true;
        const auto bits = static_cast<uint64_t>(value);
        if (bits < 64 && (mask_ >> bits & 1)) return true;
        return wide_ && std::find(list_.begin(), list_.end(), bits) != list_.end();
    }
    // Whether the mask holds every member (Holds then needs no list).
    bool Narrow() const { return !wide_; }
    // The mask alone, for a narrow set.
    NarrowSet Narrowed() const { return {mask_, any_}; }

private:
    bool any_;
    bool wide_ = false;
    uint64_t mask_ = 0;
    std::vector<uint64_t> list_;
};

// The test of a filter that the row alone decides, as plain values: a pass takes it by value,
// so that they stay in registers (a member read through the filter would be read again after
// each of the pass's stores). No branch: a pass over many rows keeps or drops each in no order a
// predictor could learn.
struct RowTest {
    NarrowSet attributes, rarities;
    FlagTest grade, charm, lock;
    uint32_t series;  // 0: any
    [[gnu::always_inline]] bool Passes(const CardSortIndex::Row& row) const {
        return attributes.Holds(static_cast<uint32_t>(row.attribute)) & rarities.Holds(row.rarity) &
               grade.Passes((row.flags & CardSortIndex::kAtMaxGrade) != 0) & charm.Passes((row.flags & CardSortIndex::kCharmSlot) != 0) &
               ((series == 0) | (series == row.seriesId)) & lock.Passes((row.flags & CardSortIndex::kProtected) != 0);
    }
    // The three flag tests as one bit per combination of a walk entry's flags.
    uint32_t FlagPasses() const {
        uint32_t passes = 0;
        for (uint32_t f = 0; f < 8; ++f) {
            const bool pass = grade.Passes((f & CardSortIndex::kAtMaxGrade) != 0) &&
                              charm.Passes((f & CardSortIndex::kCharmSlot) != 0) &&
                              lock.Passes((f & CardSortIndex::kProtected) != 0);
            passes |= static_cast<uint32_t>(pass) << f;
        }
        return passes;
    }
};

// A pass over an order's walk entries that tests only the conditions the filter sets (kTests:
// 1 attributes, 2 rarities, 4 the flags, 8 the series), so that a filter of few conditions costs
// few instructions an entry: each entry is noted (kListed: as the order lists it, else as the
// card at its place) and the count moves on for a kept one. The count after the pass.
template <uint32_t kTests, bool kListed>
size_t TakeWalked(const CardSortIndex::WalkEntry* walk, const ClientUserCardPtr* const* listed, uint32_t from, uint32_t to,
                  const ClientUserCardPtr* cards, const ClientUserCardPtr** kept, size_t at, const RowTest test, uint32_t flagPasses) {
    // A set that tests something holds its members below 64 only.
    auto holds = [](const NarrowSet& set, uint8_t value) { return (value < 64) & static_cast<bool>(set.mask >> (value & 63) & 1); };
    for (uint32_t j = from; j < to; ++j) {
        const CardSortIndex::WalkEntry& e = walk[j];
        if constexpr (kListed) {
            kept[at] = listed[j];
        } else {
            kept[at] = cards + e.place;
        }
        bool pass = true;
        if constexpr ((kTests & 1) != 0) pass &= holds(test.attributes, e.attribute);
        if constexpr ((kTests & 2) != 0) pass &= holds(test.rarities, e.rarity);
        if constexpr ((kTests & 4) != 0) pass &= static_cast<bool>(flagPasses >> (e.flags & 7) & 1);
        if constexpr ((kTests & 8) != 0) pass &= test.series == e.seriesId;
        at += pass;
    }
    return at;
}
using WalkTaker = size_t (*)(const CardSortIndex::WalkEntry*, const ClientUserCardPtr* const*, uint32_t, uint32_t,
                             const ClientUserCardPtr*, const ClientUserCardPtr**, size_t, RowTest, uint32_t);
// The pass for the conditions a filter sets.
WalkTaker WalkTakerFor(const RowTest& test, uint32_t flagPasses, bool listed) {
    static constexpr auto kTakers = []<uint32_t... T>(std::integer_sequence<uint32_t, T...>) {
        return std::array<WalkTaker, 2 * sizeof...(T)>{&TakeWalked<T, false>..., &TakeWalked<T, true>...};
    }(std::make_integer_sequence<uint32_t, 16>{});
    const uint32_t tests = (test.attributes.any ? 0 : 1) | (test.rarities.any ? 0 : 2) | (flagPasses == 0xFF ? 0 : 4) | (test.series == 0 ? 0 : 8);
    return kTakers[tests + (listed ? 16 : 0)];
}

inline const ClientUserCard& ViewOf(const ClientUserCard& card) { return card; }
inline const ClientUserCard& ViewOf(const ClientUserCardPtr& card) { return *card; }

// The conditions every card-showing list shares, prepared once for a pass over many cards: the
// numbers are read from the card's row, the abilities from the card.
class CardConditions {
public:
    explicit CardConditions(const CardFilterConditions& filter)
        : filter_(filter),
          attributes_(filter.FilterCardAttributes),
          rarities_(filter.FilterCardRarities),
          grade_(filter.FilterCardGradeFlag),
          charm_(filter.FilterCardCharmFlag) {}

    // The card is a view or a pointer to one, read only for what the row does not hold (a pass
    // that never needs it does not load it).
    template <class Card>
    [[gnu::always_inline]] bool Passes(const CardSortIndex::Row& row, const Card& card) const {
        if (!attributes_.Holds(static_cast<uint32_t>(row.attribute)) || !rarities_.Holds(row.rarity)) return false;
        if (!grade_.Passes((row.flags & CardSortIndex::kAtMaxGrade) != 0) || !charm_.Passes((row.flags & CardSortIndex::kCharmSlot) != 0))
            return false;
        if (filter_.FilterCardSeriesId != 0 && filter_.FilterCardSeriesId != row.seriesId) return false;
        for (uint32_t id : filter_.FilterCardAbilityIds) {
            if (!ViewOf(card).HasAbilityFilterCategory(id)) return false;
        }
        return true;
    }
    // Whether the row alone decides (no ability filter, every set narrow).
    bool ReadsRowOnly() const { return filter_.FilterCardAbilityIds.empty() && attributes_.Narrow() && rarities_.Narrow(); }
    // Such a filter's test, with the lock's.
    RowTest RowTestWith(FlagTest lock) const {
        return {attributes_.Narrowed(), rarities_.Narrowed(), grade_, charm_, lock, filter_.FilterCardSeriesId};
    }

private:
    const CardFilterConditions& filter_;
    SmallSet attributes_, rarities_;
    FlagTest grade_, charm_;
};

}  // namespace

bool PassesCardConditions(const CardFilterConditions& filter, const ClientUserCard& card) {
    return CardConditions(filter).Passes(CardSortIndex::RowOf(card, 0), card);
}

void AppendAbilityEntries(ClientUserCardPtr card, std::vector<ClientUserCardPtr>& out) { AppendAbilityCopies(std::move(card), out); }

namespace {

// How many entries ahead the copy of a sorted list fetches the views' counts.
constexpr size_t kCountsAhead = 8;

// Asks for the line of a view's counts before they change: a view is made with its counts just
// before it (make_shared), so the line before the view is the one a copy writes. Only
// a hint: a view made otherwise costs the fetch and nothing else.
[[gnu::always_inline]] inline void FetchCounts(const ClientUserCardPtr& card) {
    __builtin_prefetch(reinterpret_cast<const char*>(card.get()) - sizeof(void*), 1);
}

// Fills a display list with the entries at(0) ... at(n-1), made in one go: a vector grown one
// entry at a time stores and reloads its end around each count increment, which holds up the
// next copy. The counts are fetched a few entries ahead.
template <class At>
struct EntrySource {
    using iterator_category = std::forward_iterator_tag;
    using value_type = ClientUserCardPtr;
    using difference_type = std::ptrdiff_t;
    using pointer = const ClientUserCardPtr*;
    using reference = const ClientUserCardPtr&;
    size_t j, n;
    const At* at;
    reference operator*() const {
        if (j + kCountsAhead < n) FetchCounts((*at)(j + kCountsAhead));
        return (*at)(j);
    }
    EntrySource& operator++() {
        ++j;
        return *this;
    }
    EntrySource operator++(int) {
        EntrySource before = *this;
        ++j;
        return before;
    }
    bool operator==(const EntrySource& other) const { return j == other.j; }
};
template <class At>
void CopyEntries(size_t n, At at, std::vector<ClientUserCardPtr>& out) {
    out.assign(EntrySource<At>{0, n, &at}, EntrySource<At>{n, n, &at});
}

// How many cards ahead a pass that reads the views themselves asks for their lines: the views
// lie apart on the heap, in no order a prefetcher follows, and a pass reads little of each.
constexpr size_t kViewsAhead = 16;

// Asks for the lines of a view's sort fields (the numbers), which lie side by side at its front.
[[gnu::always_inline]] inline void FetchSortFields(const ClientUserCard& card) {
    __builtin_prefetch(&card);
    __builtin_prefetch(&card.IsProtected);
}
// And for those of the entry's ability and the abilities' list, just after.
[[gnu::always_inline]] inline void FetchAbilityFields(const ClientUserCard& card) {
    __builtin_prefetch(&card.sortDataIndex);
    __builtin_prefetch(reinterpret_cast<const char*>(&card.abilities + 1) - 1);
}

}  // namespace

// ----- the player's list -----

namespace {

bool SameRecord(const UserCard& a, const UserCard& b) {
    return a.Id == b.Id && a.UserId == b.UserId && a.CardId == b.CardId && a.Exp == b.Exp && a.SkillLevel == b.SkillLevel &&
           a.Grade == b.Grade && a.IsProtected == b.IsProtected && a.Sequence == b.Sequence;
}

}  // namespace

bool ClientUserCardList::MasterStamp::operator==(const MasterStamp& other) const {
    if (master != other.master || tables.size() != other.tables.size()) return false;
    for (size_t i = 0; i < tables.size(); ++i) {
        if (tables[i].get() != other.tables[i].get()) return false;
    }
    return true;
}

ClientUserCardList::MasterStamp ClientUserCardList::StampOf(const Master::MasterDataManager* master) {
    MasterStamp stamp;
    stamp.master = master;
    if (!master) return stamp;
    const Master::MasterTables& t = master->tables();
    stamp.tables = {t.cards,         t.series,           t.card_levels,        t.card_max_levels,   t.card_grades,
                    t.card_grade_bonuses, t.abilities,   t.ability_sets,       t.ability_categories,
                    t.ability_filter_categories, t.special_moves, t.player_skills, t.player_skill_sets,
                    t.player_skill_categories};
    return stamp;
}

ClientUserCardList::ClientUserCardList(const std::vector<UserCard>& cards, const Master::MasterDataManager* master,
                                       std::string_view myId, const std::unordered_set<std::string>& deckCardIds,
                                       std::shared_ptr<ClientUserCardListFilterSortSettingList> settings, EventSource events,
                                       ClientUserCardList* previous)
    : settings_(std::move(settings)), events_(std::move(events)), records_(cards), stamp_(StampOf(master)), myId_(myId) {
    if (!settings_) settings_ = std::make_shared<ClientUserCardListFilterSortSettingList>();
    if (previous && !(previous->stamp_ == stamp_ && previous->myId_ == myId_)) previous = nullptr;
    static const std::vector<ClientUserCardPtr> kNone;
    const std::vector<ClientUserCardPtr>& before = previous ? previous->all() : kNone;
    std::vector<bool> taken(before.size(), false);
    deckMarks_.reserve(cards.size());
    for (size_t i = 0; i < cards.size(); ++i) {
        const UserCard& record = cards[i];
        const bool inDeck = deckCardIds.count(record.Id) != 0;
        if (previous) {
            // The same place first, or as far from the end (most rebuilds change, add or remove a
            // few cards), else the id's place.
            const size_t fromEnd = i + before.size() - cards.size();
            size_t at = i < before.size() && previous->records_[i].Id == record.Id ? i
                        : i + before.size() >= cards.size() && fromEnd < before.size() && previous->records_[fromEnd].Id == record.Id
                            ? fromEnd
                            : previous->PlaceOf(record.Id);
            if (at < before.size() && !taken[at] && previous->deckMarks_[at] == inDeck &&
                SameRecord(previous->records_[at], record)) {
                taken[at] = true;
                deckMarks_.push_back(inDeck);
                Add(before[at]);
                continue;
            }
        }
        deckMarks_.push_back(inDeck);
        auto view = std::make_shared<ClientUserCard>(record, master, myId);
        view->isDeckSet = inDeck;
        Add(std::move(view));
    }
    Index();
    index_ = previous && previous->index_.IsOver(previous->all()) ? CardSortIndex(sharedAll(), std::move(previous->index_))
                                                                   : CardSortIndex(sharedAll());
    for (int32_t t = 0; t < static_cast<int32_t>(ClientUserCardListType::Count); ++t) {
        FilterAndSortList(static_cast<ClientUserCardListType>(t));
    }
}

void ClientUserCardList::FilterAndSortList(ClientUserCardListType type) {
    auto* slot = Slot(type);
    auto setting = settings_->GetFilterSortSetting(type);
    if (!slot || !setting) return;
    if (!index_.IsOver(all())) index_ = CardSortIndex(sharedAll());  // handed on to the list after this one
    const EventBonusInfo events = events_ ? events_() : EventBonusInfo{};
    *slot = FilterAndSort(index_, *setting, events);
}

namespace {

// The event bonus rates by card id, for many look-ups in one pass: a table over the ids' range
// when the range is small beside the count, else the map itself. A card without a bonus has the
// rate 0 in the table (the event sort's key for it), and a presence bit for the event filter.
class BonusRates {
public:
    // A kept table owns its rates; else the map stays the caller's, which must outlive it.
    enum class Keep { No, Yes };
    explicit BonusRates(const EventBonusInfo& events, Keep keep = Keep::No) : map_(&events.bonusRateByCardId) {
        count_ = map_->size();
        if (map_->empty()) {
            dense_ = true;
            map_ = nullptr;
            return;
        }
        uint32_t lo = UINT32_MAX, hi = 0;
        for (const auto& [id, rate] : *map_) {
            lo = std::min(lo, id);
            hi = std::max(hi, id);
        }
        if (static_cast<uint64_t>(hi - lo) > 4 * map_->size() + 1024) {
            if (keep == Keep::Yes) {
                owned_ = *map_;
                map_ = &owned_;
            }
            return;
        }
        dense_ = true;
        base_ = lo;
        rates_.assign(static_cast<size_t>(hi - lo) + 1, 0u);
        held_.assign(rates_.size(), false);
        for (const auto& [id, rate] : *map_) {
            rates_[id - lo] = rate;
            held_[id - lo] = true;
        }
        map_ = nullptr;
    }
    BonusRates(const BonusRates&) = delete;
    BonusRates& operator=(const BonusRates&) = delete;
    // Whether the card has an event bonus.
    [[gnu::always_inline]] bool Has(uint32_t cardId) const {
        if (!dense_) return map_->count(cardId) != 0;
        const uint32_t at = cardId - base_;
        return at < held_.size() && held_[at];
    }
    // The rate of the card's event bonus, 0 without one.
    [[gnu::always_inline]] uint32_t RateOf(uint32_t cardId) const {
        if (!dense_) {
            auto it = map_->find(cardId);
            return it == map_->end() ? 0u : it->second;
        }
        const uint32_t at = cardId - base_;
        return at < rates_.size() ? rates_[at] : 0u;
    }
    // Whether these are the rates of the map: as many, and each of the map's the same here.
    bool SameAs(const std::unordered_map<uint32_t, uint32_t>& rates) const {
        if (rates.size() != count_) return false;
        for (const auto& [id, rate] : rates) {
            if (!Has(id) || RateOf(id) != rate) return false;
        }
        return true;
    }

private:
    const std::unordered_map<uint32_t, uint32_t>* map_;
    std::unordered_map<uint32_t, uint32_t> owned_;
    size_t count_ = 0;
    bool dense_ = false;
    uint32_t base_ = 0;
    std::vector<uint32_t> rates_;
    std::vector<bool> held_;
};

// What one filter pass tests, prepared once for all the cards.
class CardFilter {
public:
    CardFilter(const ClientUserCardListFilterSetting& filter, const BonusRates& events)
        : conditions_(filter),
          events_(events),
          keyword_(UserCardUtil::ConvertSearchKeyword(filter.FilterCardName)),
          lock_(filter.FilterCardLockFlag),
          event_(filter.FilterCardEventFlag) {
        if (filter.ExtraSelectUserCardIds) extra_.insert(filter.ExtraSelectUserCardIds->begin(), filter.ExtraSelectUserCardIds->end());
    }

    // Picked cards stay whatever the conditions say.
    template <class Card>
    [[gnu::always_inline]] bool Keeps(const CardSortIndex::Row& row, const Card& card) const {
        if (!extra_.empty() && extra_.count(ViewOf(card).UserCardId) != 0) return true;
        if (!conditions_.Passes(row, card) || !lock_.Passes((row.flags & CardSortIndex::kProtected) != 0)) return false;
        // The event lookup is made only when the flag tests something.
        if (!event_.TestsNothing() && !event_.Passes(events_.Has(row.cardId))) return false;
        if (keyword_.empty()) return true;
        const auto& keywords = ViewOf(card).searchKeywords;
        return std::any_of(keywords.begin(), keywords.end(), [&](const std::string& k) { return k.find(keyword_) != std::string::npos; });
    }

    // Whether the row alone decides: no picked cards, no keyword, no event test.
    bool ReadsRowOnly() const { return extra_.empty() && keyword_.empty() && event_.TestsNothing() && conditions_.ReadsRowOnly(); }
    // The test for such a filter.
    RowTest RowOnly() const { return conditions_.RowTestWith(lock_); }

private:
    CardConditions conditions_;
    const BonusRates& events_;
    std::string keyword_;
    std::unordered_set<std::string_view> extra_;
    FlagTest lock_, event_;
};

// The key of every sort type but Ability, whose key is the entry's ability category.
[[gnu::always_inline]] inline uint64_t RowKey(const CardSortIndex::Row& r, ClientUserCardListSortType type,
                                               const BonusRates& events) {
    switch (type) {
        case ClientUserCardListSortType::Level: return SortBits(r.level);
        case ClientUserCardListSortType::HP: return SortBits(r.hp);
        case ClientUserCardListSortType::BallTime: return SortBits(r.ballTime);
        case ClientUserCardListSortType::Attack: return SortBits(r.attack);
        case ClientUserCardListSortType::Bonus: return SortBits(r.bonus);
        case ClientUserCardListSortType::Attribute: return SortBits(r.attribute);
        case ClientUserCardListSortType::Rarity: return SortBits(r.rarity);
        case ClientUserCardListSortType::Grade: return SortBits(r.grade);
        case ClientUserCardListSortType::SeriesId: return SortBits(r.seriesId);
        case ClientUserCardListSortType::Get: return SortBits(r.sequence);
        case ClientUserCardListSortType::Event: return SortBits(events.RateOf(r.cardId));
        case ClientUserCardListSortType::SkillLevel: return SortBits(r.skillLevel);
        default: return 0;  // a number that names no sort: the tie-breaks alone decide
    }
}

// The tie-breaks of every sort but the event sort, whatever the sort's order.
constexpr std::array<bool, 6> kTieDescending{false, true, false, true, true, true};
std::array<uint64_t, 6> TieFields(const CardSortIndex::Row& r) {
    return {SortBits(r.attribute), SortBits(r.rarity), SortBits(r.seriesId),
            SortBits(r.level),     SortBits(r.grade),  SortBits(r.sequence)};
}

// With Event and no open event, the setting's type becomes Attribute; the type to sort by.
ClientUserCardListSortType EffectiveSortType(ClientUserCardListSortSetting& sort, const EventBonusInfo& events) {
    if (sort.SortType == ClientUserCardListSortType::Event && !events.isOpen) {
        sort.SortType = ClientUserCardListSortType::Attribute;  // nothing to rank by: the stored sort falls back
    }
    return sort.SortType;
}

}  // namespace

// The event sort has no tie-breaks: rate, then the given order. Its order over all the index's
// cards is made once for a set of rates, so that a sort under them is one filter pass in that
// order, whatever the filter keeps; so is the order of a sort by one field, once per index.
struct CardSortIndex::FixedOrder {
    // The index's rows by key descending (the event sort: by rate, in the given order among
    // equal rates; a sort by one field: by that field, in tie-break order among equal ones):
    // copies, so that a pass reads them in turn. The ascending order takes the runs of one key
    // from the last.
    std::vector<Row, RowAllocator<Row, true>> rows;
    // The same in walk entries, for the filters that the numbers alone decide.
    std::vector<WalkEntry, RowAllocator<WalkEntry, true>> walk;
    // The walk entries made again from the rows, given the order's key of a row.
    template <class KeyOf>
    void MakeWalk(KeyOf keyOf) {
        Fill(rows.size(), [this](size_t j) -> const Row& { return rows[j]; }, keyOf, false);
    }
    // The n rows rowAt(j) (written to rows when asked) and their walk entries, in one pass.
    template <class RowAt, class KeyOf>
    void Fill(size_t n, RowAt rowAt, KeyOf keyOf, bool writeRows);
};

namespace {

// A row's walk entry; first: the first of the order's entries with its key.
[[gnu::always_inline]] inline CardSortIndex::WalkEntry WalkOf(const CardSortIndex::Row& row, bool first) {
    // A narrow set holds nothing at 64 or past it.
    return {row.place, row.seriesId, static_cast<uint8_t>(std::min<uint32_t>(static_cast<uint32_t>(row.attribute), 64)),
            static_cast<uint8_t>(std::min<uint32_t>(row.rarity, 64)),
            static_cast<uint8_t>(row.flags | (first ? CardSortIndex::kFirstOfKey : 0))};
}

}  // namespace

template <class RowAt, class KeyOf>
void CardSortIndex::FixedOrder::Fill(size_t n, RowAt rowAt, KeyOf keyOf, bool writeRows) {
    if (writeRows) rows.resize(n);
    walk.resize(n);
    uint64_t keyBefore = 0;
    for (size_t j = 0; j < n; ++j) {
        const Row& row = rowAt(j);
        if (writeRows) rows[j] = row;
        const uint64_t key = keyOf(row);
        const bool first = j == 0 || key != keyBefore;
        keyBefore = key;
        walk[j] = WalkOf(row, first);
    }
}

struct CardSortIndex::EventOrder : FixedOrder {
    // Shared by the orders kept from this one across changes of the cards.
    std::shared_ptr<const BonusRates> rates;
};

bool CardSortIndex::HasFieldOrder(ClientUserCardListSortType type) {
    const auto t = static_cast<int32_t>(type);
    return t > 0 && static_cast<size_t>(t) < kSortTypes && type != ClientUserCardListSortType::Event;
}

namespace {

// The key of a sort by one of the row's fields (no event rates).
[[gnu::always_inline]] inline uint64_t FieldKey(const CardSortIndex::Row& row, ClientUserCardListSortType type) {
    static const EventBonusInfo kNoEvent;
    static const BonusRates kNoRates(kNoEvent);
    return RowKey(row, type, kNoRates);
}

}  // namespace

const CardSortIndex::FixedOrder& CardSortIndex::FieldOrder(ClientUserCardListSortType type) const {
    std::shared_ptr<FixedOrder>& slot = fieldOrders_[static_cast<size_t>(type)];
    if (slot) return *slot;
    auto order = std::make_shared<FixedOrder>();
    const size_t n = rows_.size();
    std::vector<uint64_t> keys(n);
    for (size_t r = 0; r < n; ++r) keys[r] = FieldKey(rows_[r], type);
    const std::vector<uint32_t> byKey = StableOrder(keys, true);
    order->Fill(n, [&](size_t j) -> const Row& { return rows_[byKey[j]]; }, [type](const Row& row) { return FieldKey(row, type); }, true);
    slot = std::move(order);
    return *slot;
}

const CardSortIndex::EventOrder& CardSortIndex::EventOrderFor(const EventBonusInfo& events) const {
    if (eventOrder_ && eventOrder_->rates->SameAs(events.bonusRateByCardId)) return *eventOrder_;
    auto order = std::make_shared<EventOrder>();
    order->rates = std::make_shared<const BonusRates>(events, BonusRates::Keep::Yes);
    const size_t n = rows_.size();
    // Each card's row and rate by its place, in one pass over the rows in turn.
    std::vector<uint32_t> rowAtPlace(n);
    std::vector<uint64_t> keys(n);
    for (size_t r = 0; r < n; ++r) {
        const Row& row = rows_[r];
        rowAtPlace[row.place] = static_cast<uint32_t>(r);
        keys[row.place] = order->rates->RateOf(row.cardId);
    }
    const std::vector<uint32_t> byRate = StableOrder(keys, true);
    const BonusRates& rates = *order->rates;
    order->Fill(n, [&](size_t j) -> const Row& { return rows_[rowAtPlace[byRate[j]]]; },
                [&rates](const Row& row) { return rates.RateOf(row.cardId); }, true);
    eventOrder_ = std::move(order);
    return *eventOrder_;
}

namespace {

// The buffers of rows that dropped orders left on one thread: only those of an index's size
// (smaller ones cost the heap little), at most a few (the orders of one index's sorts), none
// past a bound.
constexpr size_t kKeptFrom = 32 * 1024;
constexpr size_t kKeptUpTo = 16 * 1024 * 1024;
constexpr size_t kKeptBuffers = 6;

thread_local bool keptStorageGone = false;  // past the thread's end: buffers go back at once

struct KeptStorage {
    struct Buffer {
        void* at;
        size_t bytes;
    };
    std::array<Buffer, kKeptBuffers> buffers{};
    size_t count = 0;
    KeptStorage() = default;
    KeptStorage(const KeptStorage&) = delete;
    KeptStorage& operator=(const KeptStorage&) = delete;
    ~KeptStorage() {
        for (size_t i = 0; i < count; ++i) ::operator delete(buffers[i].at);
        count = 0;
        keptStorageGone = true;
    }
};

KeptStorage& KeptOnThisThread() {
    thread_local KeptStorage kept;
    return kept;
}

bool Keepable(size_t bytes) { return bytes >= kKeptFrom && bytes <= kKeptUpTo && !keptStorageGone; }

}  // namespace

void* CardSortIndex::TakeStorage(size_t bytes) {
    if (Keepable(bytes)) {
        KeptStorage& kept = KeptOnThisThread();
        for (size_t i = kept.count; i-- > 0;) {
            if (kept.buffers[i].bytes != bytes) continue;
            void* at = kept.buffers[i].at;
            std::move(kept.buffers.begin() + static_cast<long>(i) + 1, kept.buffers.begin() + static_cast<long>(kept.count),
                      kept.buffers.begin() + static_cast<long>(i));
            --kept.count;
            return at;
        }
    }
    return ::operator new(bytes);
}

void CardSortIndex::DropStorage(void* at, size_t bytes, bool keep) noexcept {
    if (!keep || !Keepable(bytes)) {
        ::operator delete(at);
        return;
    }
    KeptStorage& kept = KeptOnThisThread();
    if (kept.count == kKeptBuffers) {
        // The one kept longest goes back: a list of another size has taken the others' place.
        ::operator delete(kept.buffers[0].at);
        std::move(kept.buffers.begin() + 1, kept.buffers.end(), kept.buffers.begin());
        --kept.count;
    }
    kept.buffers[kept.count++] = {at, bytes};
}

CardSortIndex::CardSortIndex(std::vector<ClientUserCardPtr> cards)
    : CardSortIndex(std::make_shared<const std::vector<ClientUserCardPtr>>(std::move(cards))) {}

CardSortIndex::CardSortIndex(std::shared_ptr<const std::vector<ClientUserCardPtr>> shared) : cards_(std::move(shared)) {
    const std::vector<ClientUserCardPtr>& cards = *cards_;
    const size_t n = cards.size();
    // One read of each card: its row in the given order; and, while the pass waits for the
    // cards, the spread of the tie-break fields.
    rows_.resize(n);
    std::array<uint64_t, 6> lo, hi;
    lo.fill(UINT64_MAX);
    hi.fill(0);
    for (size_t i = 0; i < n; ++i) {
        if (i + kViewsAhead < n) FetchSortFields(*cards[i + kViewsAhead]);
        const Row& row = rows_[i] = RowOf(*cards[i], static_cast<uint32_t>(i));
        const std::array<uint64_t, 6> f = TieFields(row);
        detail::ForEachField<6>([&](auto k) {
            lo[k] = std::min(lo[k], f[k]);
            hi[k] = std::max(hi[k], f[k]);
        });
    }
    OrderRows(lo, hi);
}

void CardSortIndex::GatherAbilities() const {
    if (abilitiesGathered_) return;
    const std::vector<ClientUserCardPtr>& cards = *cards_;
    const size_t n = cards.size();
    abilitySpans_.resize(n);
    abilityCategories_.clear();
    abilityCategories_.reserve(2 * n);
    for (size_t p = 0; p < n; ++p) {
        // The views' ability fields ahead, and (their lines come by then) their abilities' list.
        if (p + kViewsAhead < n) FetchAbilityFields(*cards[p + kViewsAhead]);
        if (p + kViewsAhead / 2 < n) __builtin_prefetch(cards[p + kViewsAhead / 2]->abilities.data());
        AppendAbilities(*cards[p], abilitySpans_[p]);
    }
    abilityCopyAt_.assign(abilityCategories_.size(), nullptr);
    abilitiesGathered_ = true;
}

void CardSortIndex::AppendAbilities(const ClientUserCard& card, AbilitySpan& span) const {
    span = {static_cast<uint32_t>(abilityCategories_.size()), static_cast<uint32_t>(card.abilities.size()), card.sortDataIndex};
    for (const auto& ability : card.abilities) abilityCategories_.push_back(ability->CategoryId);
}

namespace {

using SortRow = CardSortIndex::Row;
constexpr uint32_t kGone = UINT32_MAX;

// The tie-break order of two rows: the rule's fields, then the place (the given order).
[[gnu::always_inline]] inline bool TieBefore(const SortRow& a, const SortRow& b) {
    if (a.attribute != b.attribute) return SortBits(a.attribute) < SortBits(b.attribute);
    if (a.rarity != b.rarity) return a.rarity > b.rarity;
    if (a.seriesId != b.seriesId) return a.seriesId < b.seriesId;
    if (a.level != b.level) return a.level > b.level;
    if (a.grade != b.grade) return a.grade > b.grade;
    if (a.sequence != b.sequence) return a.sequence > b.sequence;
    return a.place < b.place;
}

// What changed from a kept index's cards to the new ones, as its orders need it.
struct CardChanges {
    std::vector<uint32_t> placeNow;  // by kept place: the card's new place, kGone for a card gone
    bool shifted = false;            // some kept card is at another place now
    std::vector<SortRow> removed;    // the gone cards' rows, at their kept places
    std::vector<SortRow> added;      // the new views' rows, at their new places
};

// Keeps rows ordered by before (a strict order: it ends with the place) from the kept cards to
// the new ones: the gone cards' rows taken out, the kept rows under their new places, the new
// rows put in where they belong. Only the rows between one change and the next move, each once,
// as a block. False, and the rows no longer an order, when a gone card's row is not where the
// order puts it.
template <class Rows, class Before>
bool KeepOrder(Rows& rows, const CardChanges& changes, Before before) {
    // The places in rows of the gone cards' rows, ascending. When the places moved, every kept
    // row's place is written anyway and the gone rows are dropped on the way.
    std::vector<uint32_t> gone;
    if (changes.shifted) {
        size_t w = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            const uint32_t place = changes.placeNow[rows[r].place];
            if (place == kGone) continue;
            if (w != r) rows[w] = rows[r];
            rows[w++].place = place;
        }
        rows.resize(w);
    } else {
        gone.reserve(changes.removed.size());
        for (const SortRow& row : changes.removed) {
            const auto at = std::lower_bound(rows.begin(), rows.end(), row, before);
            if (at == rows.end() || at->place != row.place) return false;
            gone.push_back(static_cast<uint32_t>(at - rows.begin()));
        }
        std::sort(gone.begin(), gone.end());
    }
    // Each new row goes before the first kept row that is not before it (a gone row still in
    // rows is passed over below).
    std::vector<SortRow> added = changes.added;
    std::sort(added.begin(), added.end(), before);
    std::vector<uint32_t> at(added.size());
    for (size_t j = 0; j < added.size(); ++j) {
        at[j] = static_cast<uint32_t>(std::lower_bound(rows.begin(), rows.end(), added[j], before) - rows.begin());
    }
    const size_t m = rows.size(), k = gone.size(), a = added.size();
    // The runs of kept rows between changes, each with how far it moves: as many new rows
    // before it as go in, as many fewer as are gone.
    struct Run {
        size_t begin, end;
        ptrdiff_t by;
    };
    std::vector<Run> runs;
    ptrdiff_t by = 0;
    for (size_t x = 0, g = 0, j = 0; x < m;) {
        for (; j < a && at[j] <= x; ++j) ++by;
        if (g < k && gone[g] == x) {
            ++g, --by, ++x;
            continue;
        }
        const size_t end = std::min({m, g < k ? size_t{gone[g]} : m, j < a ? size_t{at[j]} : m});
        if (by != 0) runs.push_back({x, end, by});
        x = end;
    }
    if (a > k) rows.resize(m - k + a);
    SortRow* const data = rows.data();
    // Those moving towards the front from the front, the others from the back: no run is
    // written over before it has moved.
    for (const Run& r : runs) {
        if (r.by < 0) std::move(data + r.begin, data + r.end, data + r.begin + r.by);
    }
    for (auto r = runs.rbegin(); r != runs.rend(); ++r) {
        if (r->by > 0) std::move_backward(data + r->begin, data + r->end, data + r->end + r->by);
    }
    for (size_t j = 0, g = 0; j < a; ++j) {
        for (; g < k && gone[g] < at[j]; ++g) {}
        data[at[j] - g + j] = added[j];
    }
    rows.resize(m - k + a);
    return true;
}

// An order the kept index held, to change in place: its own when no copy of that index shares it.
template <class Order>
std::shared_ptr<Order> Owned(std::shared_ptr<Order> order) {
    return order.use_count() == 1 ? order : std::make_shared<Order>(*order);
}

}  // namespace

CardSortIndex::CardSortIndex(std::shared_ptr<const std::vector<ClientUserCardPtr>> cards, const CardSortIndex& kept)
    : CardSortIndex(std::move(cards), CardSortIndex(kept)) {}

CardSortIndex::CardSortIndex(std::shared_ptr<const std::vector<ClientUserCardPtr>> cards, CardSortIndex&& kept)
    : cards_(std::move(cards)) {
    CardSortIndex from(std::move(kept));
    kept = CardSortIndex();
    if (!KeepFrom(from)) *this = CardSortIndex(std::move(cards_));
}

bool CardSortIndex::KeepFrom(CardSortIndex& from) {
    const std::vector<ClientUserCardPtr>& cards = *cards_;
    const std::vector<ClientUserCardPtr>& keptCards = *from.cards_;
    const size_t n = cards.size();
    const size_t m = keptCards.size();
    // A kept index that has gathered many dropped cards' categories is not worth keeping.
    if (from.abilityCategories_.size() > 4 * n + 256) return false;
    // Which kept place each card was at, found by walking both lists together: a card is the
    // kept one at the same step or a few steps on (cards removed before it), or the one as far
    // from the end (a run of cards added or removed before it); any other card is read as new.
    // Only the views' addresses are compared. Kept cards in another order among themselves
    // would reorder their equal tie-breaks: the index is made afresh.
    CardChanges changes;
    changes.placeNow.assign(m, kGone);
    std::vector<uint32_t> fresh;
    size_t j = 0;
    for (size_t i = 0; i < n; ++i) {
        const ClientUserCard* card = cards[i].get();
        size_t at = kGone;
        for (size_t d = 0; d < 8 && j + d < m; ++d) {
            if (keptCards[j + d].get() == card) {
                at = j + d;
                break;
            }
        }
        if (at == kGone && i + m >= n && i + m - n < m && keptCards[i + m - n].get() == card) at = i + m - n;
        if (at == kGone || changes.placeNow[at] != kGone) {
            fresh.push_back(static_cast<uint32_t>(i));
            continue;
        }
        if (at < j) return false;
        changes.placeNow[at] = static_cast<uint32_t>(i);
        changes.shifted |= at != i;
        j = at + 1;
    }
    // Mostly new cards are ordered sooner afresh.
    if (fresh.size() > n / 4 + 16) return false;
    for (size_t p = 0; p < m; ++p) {
        if (changes.placeNow[p] == kGone) changes.removed.push_back(RowOf(*keptCards[p], static_cast<uint32_t>(p)));
    }
    changes.added.resize(fresh.size());
    for (size_t f = 0; f < fresh.size(); ++f) changes.added[f] = RowOf(*cards[fresh[f]], fresh[f]);
    // The abilities, when the kept index had gathered them: the kept cards' spans under their
    // new places, the new cards' categories after the others.
    if (from.abilitiesGathered_) {
        abilityCategories_ = std::move(from.abilityCategories_);
        abilityCopyAt_ = std::move(from.abilityCopyAt_);
        abilitySpans_.resize(n);
        for (size_t p = 0; p < m; ++p) {
            if (changes.placeNow[p] != kGone) abilitySpans_[changes.placeNow[p]] = from.abilitySpans_[p];
        }
        for (const uint32_t f : fresh) AppendAbilities(*cards[f], abilitySpans_[f]);
        abilityCopyAt_.resize(abilityCategories_.size(), nullptr);
        abilitiesGathered_ = true;
    }
    rows_ = std::move(from.rows_);
    if (!KeepOrder(rows_, changes, TieBefore)) return false;
    // The field and event orders the kept index had made, kept the same way; one that does not
    // keep is made again when a sort asks for it.
    for (size_t t = 0; t < kSortTypes; ++t) {
        if (!from.fieldOrders_[t]) continue;
        auto order = Owned(std::move(from.fieldOrders_[t]));
        const auto type = static_cast<ClientUserCardListSortType>(t);
        auto before = [type](const Row& a, const Row& b) {
            const uint64_t ka = FieldKey(a, type), kb = FieldKey(b, type);
            return ka != kb ? ka > kb : TieBefore(a, b);
        };
        if (!KeepOrder(order->rows, changes, before)) continue;
        order->MakeWalk([type](const Row& row) { return FieldKey(row, type); });
        fieldOrders_[t] = std::move(order);
    }
    if (from.eventOrder_) {
        auto order = Owned(std::move(from.eventOrder_));
        const BonusRates& rates = *order->rates;
        auto before = [&rates](const Row& a, const Row& b) {
            const uint32_t ra = rates.RateOf(a.cardId), rb = rates.RateOf(b.cardId);
            return ra != rb ? ra > rb : a.place < b.place;
        };
        if (KeepOrder(order->rows, changes, before)) {
            order->MakeWalk([&rates](const Row& row) { return rates.RateOf(row.cardId); });
            eventOrder_ = std::move(order);
        }
    }
    return true;
}

void CardSortIndex::OrderRows(const std::array<uint64_t, 6>& lo, const std::array<uint64_t, 6>& hi) {
    const size_t n = rows_.size();
    // The spread of each tie-break field, so that the tie-break order is one packed word per row.
    std::array<int, 6> width{};
    int bits = 0;
    for (size_t k = 0; k < 6; ++k) bits += width[k] = std::bit_width(hi[k] - lo[k]);
    if (n < 2 || bits > 64) {
        SortByFields(rows_, kTieDescending, TieFields);  // fields too far apart for one word
        return;
    }
    std::vector<uint64_t> words(n);
    for (size_t i = 0; i < n; ++i) {
        const std::array<uint64_t, 6> f = TieFields(rows_[i]);
        uint64_t w = 0;
        detail::ForEachField<6>([&](auto k) {
            if (width[k] == 0) return;
            const uint64_t v = kTieDescending[k] ? hi[k] - f[k] : f[k] - lo[k];
            w = width[k] == 64 ? v : (w << width[k]) | v;
        });
        words[i] = w;
    }
    // The rows put in that order in place, one cycle of the permutation at a time (a second
    // array of rows would cost more to allocate than to fill).
    std::vector<uint32_t> order = StableOrder(words, false);
    for (uint32_t start = 0; start < n; ++start) {
        if (order[start] == start) continue;
        const Row first = rows_[start];
        uint32_t to = start;
        for (uint32_t from = order[to]; from != start; from = order[to]) {
            rows_[to] = rows_[from];
            order[to] = to;
            to = from;
        }
        rows_[to] = first;
        order[to] = to;
    }
}

DisplayClientUserCardList ClientUserCardList::Filter(const std::vector<ClientUserCardPtr>& cards,
                                                     const ClientUserCardListFilterSetting& filter, const EventBonusInfo& events) {
    const BonusRates rates(events);
    const CardFilter keeps(filter, rates);
    DisplayClientUserCardList out;
    out.cards_.reserve(cards.size());
    for (const auto& card : cards) {
        if (keeps.Keeps(CardSortIndex::RowOf(*card, 0), *card)) out.cards_.push_back(card);
    }
    out.uniqueCount_ = static_cast<int32_t>(out.cards_.size());
    return out;
}

void ClientUserCardList::Sort(std::vector<ClientUserCardPtr>& entries, ClientUserCardListSortSetting& sort,
                              const EventBonusInfo& events) {
    const auto type = EffectiveSortType(sort, events);
    if (type == ClientUserCardListSortType::Ability) {
        std::vector<ClientUserCardPtr> expanded;
        expanded.reserve(entries.size() * 2);
        for (auto& card : entries) AppendAbilityEntries(std::move(card), expanded);
        entries = std::move(expanded);
    }
    if (type != ClientUserCardListSortType::Event) {
        SortByFields(entries, kTieDescending, [](const ClientUserCardPtr& c) { return TieFields(CardSortIndex::RowOf(*c, 0)); });
    }
    const BonusRates rates(events);
    std::vector<uint64_t> keys(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const ClientUserCard& c = *entries[i];
        keys[i] = type == ClientUserCardListSortType::Ability ? SortBits(c.SortAbilityCategoryId())
                                                              : RowKey(CardSortIndex::RowOf(c, 0), type, rates);
    }
    Permute(entries, StableOrder(keys, sort.SortOrder == ListSortOrder::Descending));
}

DisplayClientUserCardList ClientUserCardList::FilterAndSort(const std::vector<ClientUserCardPtr>& cards,
                                                            ClientUserCardListFilterSortSetting& setting,
                                                            const EventBonusInfo& events) {
    return FilterAndSort(CardSortIndex(cards), setting, events);
}

namespace {

// The rows a filter that reads rows alone keeps, with their keys: every row is written and the
// count moves on only for a kept one, so the pass has no branch but the key's (one per pass).
template <class KeyOf>
size_t TakeRows(const CardSortIndex::Rows& rows, const ClientUserCardPtr* cards, const RowTest keeps,
                KeyOf keyOf, std::vector<const ClientUserCardPtr*>& entries, std::vector<uint64_t>& keys) {
    entries.resize(rows.size());
    keys.resize(rows.size());
    const ClientUserCardPtr** const entryAt = entries.data();
    uint64_t* const keyAt = keys.data();
    size_t n = 0;
    for (const CardSortIndex::Row& row : rows) {
        entryAt[n] = cards + row.place;
        keyAt[n] = keyOf(row);
        n += keeps.Passes(row);
    }
    entries.resize(n);
    keys.resize(n);
    return n;
}

// The Ability sort's key of a card: the category of the ability it stands for, 0 without any.
[[gnu::always_inline]] inline uint64_t OwnAbilityKey(const CardSortIndex::AbilitySpan& span, const uint32_t* category) {
    const auto own = static_cast<uint32_t>(span.own);
    return SortBits(span.own < 0 || own >= span.count ? 0u : category[own]);
}

// Where a card's Ability copies are, by its abilities' places (the first has none), noted from
// the card the first time a sort asks.
const ClientUserCardPtr** AbilityCopiesAt(const CardSortIndex::AbilitySpan& span, const ClientUserCard& card,
                                          const ClientUserCardPtr** copyAt) {
    const ClientUserCardPtr** at = copyAt + span.begin;
    if (!at[1]) {
        const auto& copies = AbilityCopiesOf(card);
        for (size_t k = 0; k < copies.size(); ++k) at[k + 1] = &copies[k];
    }
    return at;
}

// The same for any filter, reading the card for what the row does not hold; the count of cards
// kept.
int32_t TakeEntries(const CardSortIndex::Rows& rows, const std::vector<ClientUserCardPtr>& cards, const CardFilter& keeps,
                    const BonusRates& rates, ClientUserCardListSortType type, std::vector<const ClientUserCardPtr*>& entries,
                    std::vector<uint64_t>& keys) {
    entries.reserve(cards.size());
    keys.reserve(cards.size());
    int32_t kept = 0;
    for (const CardSortIndex::Row& row : rows) {
        const ClientUserCardPtr& card = cards[row.place];
        if (!keeps.Keeps(row, card)) continue;
        ++kept;
        entries.push_back(&card);
        keys.push_back(RowKey(row, type, rates));
    }
    return kept;
}

}  // namespace

// The entries of an Ability sort over all the cards (each card for the ability it stands for,
// then its copies, one per further ability), by key descending and, among equal keys, in
// tie-break order with each card's copies after it: a filter keeps a card's copies with it, so
// the entries a filter keeps are in the order a sort of them alone would give.
struct CardSortIndex::AbilityOrder {
    std::vector<const ClientUserCardPtr*> entries;
    std::vector<uint32_t> rowAt;  // the entry's card's row in rows()
    std::vector<WalkEntry> walk;
};

const CardSortIndex::AbilityOrder& CardSortIndex::AbilityOrderOf() const {
    if (abilityOrder_) return *abilityOrder_;
    GatherAbilities();
    const std::vector<ClientUserCardPtr>& cards = *cards_;
    const size_t bound = rows_.size() + abilityCategories_.size();
    std::vector<const ClientUserCardPtr*> entries;
    std::vector<uint32_t> rowAt;
    std::vector<uint64_t> keys;
    entries.reserve(bound);
    rowAt.reserve(bound);
    keys.reserve(bound);
    for (uint32_t r = 0; r < rows_.size(); ++r) {
        const Row& row = rows_[r];
        const AbilitySpan& span = abilitySpans_[row.place];
        const uint32_t* category = abilityCategories_.data() + span.begin;
        entries.push_back(&cards[row.place]);
        rowAt.push_back(r);
        keys.push_back(OwnAbilityKey(span, category));
        if (span.count < 2) continue;
        const ClientUserCardPtr** copy = AbilityCopiesAt(span, *cards[row.place], abilityCopyAt_.data());
        for (uint32_t k = 1; k < span.count; ++k) {
            entries.push_back(copy[k]);
            rowAt.push_back(r);
            keys.push_back(SortBits(category[k]));
        }
    }
    std::vector<uint64_t> sortKeys = keys;  // rewritten by the sort
    const std::vector<uint32_t> byKey = StableOrder(sortKeys, true);
    const size_t m = byKey.size();
    auto order = std::make_shared<AbilityOrder>();
    order->entries.resize(m);
    order->rowAt.resize(m);
    order->walk.resize(m);
    for (size_t j = 0; j < m; ++j) {
        const uint32_t e = byKey[j];
        order->entries[j] = entries[e];
        order->rowAt[j] = rowAt[e];
        order->walk[j] = WalkOf(rows_[rowAt[e]], j == 0 || keys[e] != keys[byKey[j - 1]]);
    }
    abilityOrder_ = std::move(order);
    return *abilityOrder_;
}

DisplayClientUserCardList ClientUserCardList::FilterAndSort(const CardSortIndex& index,
                                                            ClientUserCardListFilterSortSetting& setting,
                                                            const EventBonusInfo& events) {
    const auto type = EffectiveSortType(setting.SortSetting, events);
    const auto& cards = index.cards();
    const auto& rows = index.rows();
    if (type == ClientUserCardListSortType::Ability || type == ClientUserCardListSortType::Event || CardSortIndex::HasFieldOrder(type))
        return FilterAndSortInOrder(index, setting, events);
    // The event rates are gathered only when the filter reads them.
    static const EventBonusInfo kNoEvent;
    const BonusRates rates(FlagTest(setting.FilterSetting.FilterCardEventFlag).TestsNothing() ? kNoEvent : events);
    const CardFilter keeps(setting.FilterSetting, rates);
    // A number that names no sort: taken in tie-break order, the kept cards need one stable sort
    // by their key (the same for all).
    // The pass's working lists are kept on the thread for its next sort: dropped after each, they
    // would leave the heap's top free past the allocator's trim threshold once the list goes, and
    // each sort would then fault the same pages in again.
    thread_local std::vector<const ClientUserCardPtr*> entries;
    thread_local std::vector<uint64_t> keys;
    thread_local std::vector<uint32_t> order;
    entries.clear();
    keys.clear();
    const int32_t kept = keeps.ReadsRowOnly()
                             ? static_cast<int32_t>(TakeRows(rows, cards.data(), keeps.RowOnly(),
                                                             [&](const CardSortIndex::Row& r) { return RowKey(r, type, rates); }, entries, keys))
                             : TakeEntries(rows, cards, keeps, rates, type, entries, keys);
    const bool descending = setting.SortSetting.SortOrder == ListSortOrder::Descending;
    DisplayClientUserCardList out;
    out.uniqueCount_ = kept;
    // The entries are copied once, in their sorted order.
    StableOrder(keys, descending, order);
    CopyEntries(order.size(), [&](size_t j) -> const ClientUserCardPtr& { return *entries[order[j]]; }, out.cards_);
    return out;
}

DisplayClientUserCardList ClientUserCardList::FilterAndSortInOrder(const CardSortIndex& index,
                                                                   const ClientUserCardListFilterSortSetting& setting,
                                                                   const EventBonusInfo& events) {
    const auto& cards = index.cards();
    const auto type = setting.SortSetting.SortType;
    const bool descending = setting.SortSetting.SortOrder == ListSortOrder::Descending;
    DisplayClientUserCardList out;
    // The cards taken in the order the index keeps (for the event sort, the one for these
    // rates), filtered on the way. The kept ones are noted first and copied after: a copy's
    // count increment would hold up the filter's reads.
    // A field or Ability order's filter reads the rates only when it tests them.
    static const EventBonusInfo kNoEvent;
    const bool byEvent = type == ClientUserCardListSortType::Event;
    const bool byAbility = type == ClientUserCardListSortType::Ability;
    std::optional<BonusRates> fieldRates;
    if (!byEvent) fieldRates.emplace(FlagTest(setting.FilterSetting.FilterCardEventFlag).TestsNothing() ? kNoEvent : events);
    const CardSortIndex::FixedOrder* fixed = byAbility ? nullptr : byEvent ? &index.EventOrderFor(events) : &index.FieldOrder(type);
    const CardSortIndex::AbilityOrder* abilityOrder = byAbility ? &index.AbilityOrderOf() : nullptr;
    const BonusRates& rates = byEvent ? *static_cast<const CardSortIndex::EventOrder*>(fixed)->rates : *fieldRates;
    const CardFilter keeps(setting.FilterSetting, rates);
    const auto count = static_cast<uint32_t>(byAbility ? abilityOrder->walk.size() : fixed->rows.size());
    std::vector<const ClientUserCardPtr*> kept(count);
    size_t n = 0;
    // Through plain pointers, which the stores to kept cannot be taken to change. The Ability
    // order lists its entries (cards and copies) and the rows of their cards; the others hold
    // the rows, and their cards are at the rows' places.
    const CardSortIndex::Row* const inOrder = byAbility ? nullptr : fixed->rows.data();
    const CardSortIndex::WalkEntry* const walk = byAbility ? abilityOrder->walk.data() : fixed->walk.data();
    const ClientUserCardPtr* const* const listed = byAbility ? abilityOrder->entries.data() : nullptr;
    const uint32_t* const rowAt = byAbility ? abilityOrder->rowAt.data() : nullptr;
    const CardSortIndex::Row* const rows = index.rows().data();
    const ClientUserCardPtr* const cardAt = cards.data();
    const ClientUserCardPtr** const keptAt = kept.data();
    // A filter that the numbers alone decide reads the walk entries, without a branch; any
    // other reads the rows and the cards.
    const bool rowOnly = keeps.ReadsRowOnly();
    const RowTest rowTest = keeps.RowOnly();
    const uint32_t flagPasses = rowTest.FlagPasses();
    const WalkTaker takeWalked = WalkTakerFor(rowTest, flagPasses, byAbility);
    auto take = [&](uint32_t from, uint32_t to) {
        size_t at = n;
        if (rowOnly) {
            at = takeWalked(walk, listed, from, to, cardAt, keptAt, at, rowTest, flagPasses);
        } else {
            for (uint32_t j = from; j < to; ++j) {
                const CardSortIndex::Row& row = byAbility ? rows[rowAt[j]] : inOrder[j];
                const ClientUserCardPtr& card = cardAt[row.place];
                keptAt[at] = byAbility ? listed[j] : &card;
                at += keeps.Keeps(row, card);
            }
        }
        n = at;
    };
    if (descending) {
        take(0, count);
    } else {
        // The runs of one key from the last, each in its own order.
        for (uint32_t end = count; end > 0;) {
            uint32_t begin = end - 1;
            while (!(walk[begin].flags & CardSortIndex::kFirstOfKey)) --begin;
            take(begin, end);
            end = begin;
        }
    }
    CopyEntries(n, [&](size_t j) -> const ClientUserCardPtr& { return *kept[j]; }, out.cards_);
    // The cards among the entries (an Ability copy is not one of them).
    size_t unique = n;
    if (byAbility) {
        unique = 0;
        const auto first = reinterpret_cast<uintptr_t>(cardAt);
        const size_t bytes = cards.size() * sizeof(ClientUserCardPtr);
        for (size_t j = 0; j < n; ++j) unique += reinterpret_cast<uintptr_t>(kept[j]) - first < bytes;
    }
    out.uniqueCount_ = static_cast<int32_t>(unique);
    return out;
}

}  // namespace Ovani::Utility
