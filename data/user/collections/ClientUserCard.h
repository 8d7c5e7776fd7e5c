#pragma once
// The client view of a card, its display lists and the player's card list. A view is built once
// from the user record and the master rows and never changes afterwards: a rebuild of the list
// makes a new view for each record that changed and keeps the others, so one a screen took
// earlier keeps the values it was built with.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/master/MasterTables.h"
#include "data/user/UserRecords.h"
#include "data/user/collections/FilterSortSettings.h"
#include "data/user/collections/ViewList.h"

namespace Ovani::Master {
class MasterDataManager;
}

namespace Ovani::Utility {

struct ClientUserCard {
    // Builds the view of any player's card; isMine is whether its owner is myId. Without the
    // card's master row (or without a master at all) the master fields stay empty and an error
    // is logged.
    ClientUserCard(const UserCard& card, const Master::MasterDataManager* master, std::string_view myId);
    ClientUserCard() = default;

    // The fields the filters and sorts read come first, side by side, so that a pass over a list
    // reads few cache lines of each card.
    uint64_t Sequence = 0;
    uint32_t CardID = 0;
    uint32_t SeriesId = 0;
    uint32_t Rarity = 0;
    Master::CardAttribute Attribute = Master::CardAttribute::None;
    uint32_t Level = 0;
    uint32_t Grade = 0, MaxGrade = 0;
    uint32_t CharmSlotCount = 0;
    uint32_t Attack = 0, Hp = 0, BallTime = 0, Bonus = 0, SkillLevel = 0;
    bool IsProtected = false;
    bool isDeckSet = false;
    bool isMine = false;
    // What the sort index reads besides (the entry's own ability, the abilities' categories),
    // beside the numbers: an index made over many views then reads two lines of each.
    int32_t sortDataIndex = 0;
    Master::RecordList<Master::Ability> abilities;

    std::string UserCardId;
    std::string UserId;
    std::string Name, Subname, SeriesName;
    uint32_t Personality = 0;
    uint64_t Exp = 0;
    uint32_t MaxLevel = 0;
    uint64_t NextLevelExp = 0, NextLevelRemainingExp = 0, MaxLevelRemainingExp = 0;
    uint32_t SkillLevelUpTradeGroupId = 0, AddGradeTradeGroupId = 0, SellTradeId = 0;
    uint32_t MaxCharmSlotCount = 0;
    uint32_t BaseAttack = 0, BaseBallTime = 0, BaseHp = 0;
    // The category and filter category of each ability, by the ability's place (none when the
    // master has no row).
    Master::RecordList<Master::AbilityCategory> abilityCategories;
    Master::RecordList<Master::AbilityFilterCategory> abilityFilterCategories;
    // The entries an Ability sort adds for the further abilities, made once (see AppendAbilityCopies).
    mutable std::vector<std::shared_ptr<const ClientUserCard>> abilityCopies;
    Master::Rec<Master::SpecialMove> specialMove;
    Master::RecordList<Master::PlayerSkill> playerSkills;
    std::map<uint32_t, Master::Rec<Master::PlayerSkillCategory>> playerSkillCategories;
    // The card's search keywords in the normalised form of UserCardUtil::ConvertSearchKeyword.
    std::vector<std::string> searchKeywords;

    bool IsMaxLevel() const { return Level == MaxLevel; }
    bool IsDeckSet() const { return isDeckSet; }
    bool IsMine() const { return isMine; }
    int32_t SortDataIndex() const { return sortDataIndex; }
    const Master::RecordList<Master::Ability>& Abilities() const { return abilities; }
    float BallTimeSec() const;
    // The category of one of the card's abilities by category id, or none.
    Master::Rec<Master::AbilityCategory> GetAbilityCategory(uint32_t abilityCategoryId) const;
    // The filter category of that ability category, or none.
    Master::Rec<Master::AbilityFilterCategory> GetAbilityFilterCategory(uint32_t abilityCategoryId) const;
    // The category id of the ability an entry stands for (0 without abilities).
    uint32_t SortAbilityCategoryId() const;
    // True when some ability of the card belongs to the filter category.
    bool HasAbilityFilterCategory(uint32_t filterCategoryId) const;
};

using ClientUserCardPtr = std::shared_ptr<const ClientUserCard>;

// The conditions every card-showing list shares: attribute, ability filter categories (all),
// rarity, grade at its maximum, open charm slots, series.
bool PassesCardConditions(const CardFilterConditions& filter, const ClientUserCard& card);

// One entry per ability for the Ability sort: the card itself (index 0) and a copy per further
// ability. A card without abilities stays once.
void AppendAbilityEntries(ClientUserCardPtr card, std::vector<ClientUserCardPtr>& out);

class DisplayClientUserCardList {
public:
    enum class ViewStatusType : int32_t { Level = 0, Rarity = 1, Grade = 2, SkillLv = 3, Hp = 4, BallTime = 5, Attack = 6, Event = 7 };
    const std::vector<ClientUserCardPtr>& CardList() const { return cards_; }
    int32_t UniqueCount() const { return uniqueCount_; }

private:
    friend class ClientUserCardList;
    std::vector<ClientUserCardPtr> cards_;
    int32_t uniqueCount_ = 0;
};

// What the event filter and sort read of the regular event open now.
struct EventBonusInfo {
    bool isOpen = false;
    std::unordered_map<uint32_t, uint32_t> bonusRateByCardId;
};

// What a list of cards prepares once, when its views are built (made in place from the index of
// the list before it, which hands it on), for all its later filters and sorts: the cards in the
// order of the sorts' tie-breaks (attribute and series ascending;
// rarity, level, grade and acquisition descending; equal cards in their given order), and for
// each one compact row of the numbers the filters and keys read. A pass then reads the rows in
// order, and a card itself only for what a row does not hold (names, abilities, picked ids).
class CardSortIndex {
public:
    struct Row {
        uint64_t sequence;
        uint32_t cardId, seriesId, rarity, level, grade;
        uint32_t attack, hp, ballTime, bonus, skillLevel;
        Master::CardAttribute attribute;
        uint32_t place;  // of the card in cards()
        uint32_t flags;  // kAtMaxGrade, kCharmSlot, kProtected
    };
    static Row RowOf(const ClientUserCard& c, uint32_t place) {
        const uint32_t flags = (c.Grade >= c.MaxGrade ? kAtMaxGrade : 0) | (c.CharmSlotCount > 0 ? kCharmSlot : 0) | (c.IsProtected ? kProtected : 0);
        return {c.Sequence, c.CardID,   c.SeriesId, c.Rarity,     c.Level,     c.Grade, c.Attack,
                c.Hp,       c.BallTime, c.Bonus,    c.SkillLevel, c.Attribute, place,   flags};
    }
    // What a pass over an order reads of a row for a filter that the numbers alone decide: the
    // card's place, series, attribute and rarity (at most 64: a set of small numbers holds
    // nothing there), and the flags below.
    struct WalkEntry {
        uint32_t place, seriesId;
        uint8_t attribute, rarity, flags;
    };
    // A row's and a walk entry's flags: the grade at its maximum, a charm slot open, protected.
    static constexpr uint8_t kAtMaxGrade = 1, kCharmSlot = 2, kProtected = 4;
    static constexpr uint8_t kFirstOfKey = 8;  // a walk entry's: the first of the order's entries with its key
    // What the Ability sort reads of a card, by its place in cards(): its abilities' category ids
    // (the index's categories from begin) and the ability it stands for (its sortDataIndex).
    struct AbilitySpan {
        uint32_t begin, count;
        int32_t own;
    };
    // The storage of the rows of an index and of its orders. An order's buffer, once dropped,
    // is kept (a few on each thread) for the next index or order made there, so that lists made
    // again and again over fresh indexes do not hand their pages back to the system and fault
    // them in afresh each time; an index's own buffer goes back to the heap. A row a resize adds
    // is left unset: every pass that adds rows writes each one.
    template <class T, bool kKept>
    struct RowAllocator {
        using value_type = T;
        template <class U>
        struct rebind {
            using other = RowAllocator<U, kKept>;
        };
        RowAllocator() = default;
        template <class U>
        RowAllocator(const RowAllocator<U, kKept>&) noexcept {}
        T* allocate(size_t n) { return static_cast<T*>(TakeStorage(n * sizeof(T))); }
        void deallocate(T* at, size_t n) noexcept { DropStorage(at, n * sizeof(T), kKept); }
        template <class U>
        void construct(U* at) noexcept {
            ::new (static_cast<void*>(at)) U;
        }
        template <class U, class... Args>
        void construct(U* at, Args&&... args) {
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
        }
        template <class U>
        bool operator==(const RowAllocator<U, kKept>&) const noexcept {
            return true;
        }
    };
    using Rows = std::vector<Row, RowAllocator<Row, false>>;

    CardSortIndex() = default;
    explicit CardSortIndex(std::vector<ClientUserCardPtr> cards);
    // Over cards shared with their list, which must not change them afterwards.
    explicit CardSortIndex(std::shared_ptr<const std::vector<ClientUserCardPtr>> cards);
    // The index of the cards, made from an index of earlier cards in place: a view that the
    // kept index also holds keeps its row (views never change), so only the new views are read;
    // the gone cards' rows are taken out, the new ones put in where they belong, and only the
    // rows between them move. The get and event orders the kept index had made are kept the same
    // way, and the kept cards' Ability copies as they were noted. The kept index is left empty. Kept cards in another order among themselves, or mostly
    // new cards, make the index afresh.
    CardSortIndex(std::shared_ptr<const std::vector<ClientUserCardPtr>> cards, CardSortIndex&& kept);
    // The same from a copy of the kept index, which is left as it was.
    CardSortIndex(std::shared_ptr<const std::vector<ClientUserCardPtr>> cards, const CardSortIndex& kept);

    // In their given order.
    const std::vector<ClientUserCardPtr>& cards() const { return *cards_; }
    // Whether the index is over these very cards (not over an equal copy).
    bool IsOver(const std::vector<ClientUserCardPtr>& cards) const { return cards_.get() == &cards; }

private:
    friend class ClientUserCardList;
    // The cards in the event sort's order for those rates, made the first time they are asked
    // for and kept until other rates are (an index's cards never change, so the rates are all
    // it depends on). Like the views' ability copies, kept by one thread's sorts at a time.
    struct EventOrder;
    const EventOrder& EventOrderFor(const EventBonusInfo& events) const;
    // The cards in the order of a sort by one of the row's fields (any sort but Ability and
    // Event: by the key descending, in tie-break order among equal keys), made the first time a
    // list asks for it: each later list by that sort only filters.
    struct FixedOrder;
    static bool HasFieldOrder(ClientUserCardListSortType type);
    // The Ability sort's entries over all the cards in its order, made the first time an Ability
    // sort asks: each later one only filters.
    struct AbilityOrder;
    const AbilityOrder& AbilityOrderOf() const;
    const FixedOrder& FieldOrder(ClientUserCardListSortType type) const;
    // In tie-break order.
    const Rows& rows() const { return rows_; }
    // Gathered from the cards the first time an Ability sort asks (the other sorts never read
    // them), and kept from index to index after.
    void GatherAbilities() const;
    // A card's span, its categories put after the others.
    void AppendAbilities(const ClientUserCard& card, AbilitySpan& span) const;
    // Orders the rows by their tie-breaks (the place last), with one packed word per row where
    // the fields fit, given the least and the greatest value of each tie-break field among them.
    void OrderRows(const std::array<uint64_t, 6>& lo, const std::array<uint64_t, 6>& hi);
    // This index's rows and orders made from those of the kept index (taken from it); false
    // when they cannot be, and the index is to be made afresh.
    bool KeepFrom(CardSortIndex& kept);
    // A buffer of that size (one kept on this thread when there is one); and one dropped, kept
    // when asked and it is of an index's size, else freed.
    static void* TakeStorage(size_t bytes);
    static void DropStorage(void* at, size_t bytes, bool keep) noexcept;

    std::shared_ptr<const std::vector<ClientUserCardPtr>> cards_ = std::make_shared<const std::vector<ClientUserCardPtr>>();
    Rows rows_;
    // Like the views' ability copies, gathered and kept by one thread's sorts at a time.
    mutable bool abilitiesGathered_ = false;
    mutable std::vector<AbilitySpan> abilitySpans_;  // by place
    mutable std::vector<uint32_t> abilityCategories_;
    // Shared by copies of the index; changed in place only by an index made from the one that
    // holds it alone.
    mutable std::shared_ptr<EventOrder> eventOrder_;
    static constexpr size_t kSortTypes = 13;
    mutable std::array<std::shared_ptr<FixedOrder>, kSortTypes> fieldOrders_;  // by sort type
    // Made again by each index (it is cheap beside the sorts it saves).
    mutable std::shared_ptr<const AbilityOrder> abilityOrder_;
    // By the places of abilityCategories_: the Ability sort's copy of the card for that ability
    // (none for a card's first), taken from the card the first time a sort needs it and kept
    // with the categories from index to index (views never change), so that later sorts read
    // them in turn, not through the cards. Like the views' copies, kept by one thread's sorts
    // at a time.
    mutable std::vector<const ClientUserCardPtr*> abilityCopyAt_;
};

class ClientUserCardList : public ViewList<ClientUserCard, DisplayClientUserCardList, ClientUserCardListType,
                                           &ClientUserCard::UserCardId, &ClientUserCard::CardID> {
public:
    using EventSource = std::function<EventBonusInfo()>;

    // The views of the given records in their order; isDeckSet from deckCardIds. The display
    // lists are then filtered and sorted with the stored settings. With an earlier list, a record
    // that is as it was there (same fields, same deck mark, built from the same master tables and
    // for the same player) keeps its view, and that list hands its sort index on to this one,
    // which updates it in place: only the changed cards are built and read. The earlier list
    // keeps its display lists; a later sort of its own makes it an index again.
    ClientUserCardList(const std::vector<UserCard>& cards, const Master::MasterDataManager* master, std::string_view myId,
                       const std::unordered_set<std::string>& deckCardIds,
                       std::shared_ptr<ClientUserCardListFilterSortSettingList> settings, EventSource events,
                       ClientUserCardList* previous = nullptr);

    ClientUserCardPtr GetCard(std::string_view userCardId) const { return Find(userCardId); }
    // Empties the list and fills it with the cards of that master id, in list order.
    void GetCards(uint32_t cardId, std::vector<ClientUserCardPtr>& cards) const { FindByMaster(cardId, cards); }
    // None (and an error log) for a number that names no list.
    const DisplayClientUserCardList* GetCardList(ClientUserCardListType type) const { return DisplayOf(type); }
    void FilterAndSortList(ClientUserCardListType type);
    int32_t HolderCardCount() const { return static_cast<int32_t>(all().size()); }
    int32_t holderCardCount() const { return HolderCardCount(); }

    // The filter and the sort alone, over any cards (the display lists use them).
    static DisplayClientUserCardList Filter(const std::vector<ClientUserCardPtr>& cards,
                                            const ClientUserCardListFilterSetting& filter, const EventBonusInfo& events);
    // Both, as a display list does them.
    static DisplayClientUserCardList FilterAndSort(const std::vector<ClientUserCardPtr>& cards,
                                                   ClientUserCardListFilterSortSetting& setting, const EventBonusInfo& events);
    // The same over an index made beforehand: what the player's list does, which makes its
    // index once and then sorts only by the key.
    static DisplayClientUserCardList FilterAndSort(const CardSortIndex& index, ClientUserCardListFilterSortSetting& setting,
                                                   const EventBonusInfo& events);
    // Sorts the entries; with Event and no open event, the setting's type becomes Attribute.
    static void Sort(std::vector<ClientUserCardPtr>& entries, ClientUserCardListSortSetting& sort, const EventBonusInfo& events);

private:
    // The sorts of FilterAndSort that walk an order the index keeps (so they only filter): the
    // event sort and those by one field; apart so that the other sorts' pass is compiled alone.
    static DisplayClientUserCardList FilterAndSortInOrder(const CardSortIndex& index,
                                                          const ClientUserCardListFilterSortSetting& setting,
                                                          const EventBonusInfo& events);

    // The master tables a view reads, held so that a reloaded table (a new one) is told apart.
    struct MasterStamp {
        const Master::MasterDataManager* master = nullptr;
        std::vector<std::shared_ptr<const void>> tables;
        bool operator==(const MasterStamp& other) const;
    };
    static MasterStamp StampOf(const Master::MasterDataManager* master);

    std::shared_ptr<ClientUserCardListFilterSortSettingList> settings_;
    EventSource events_;
    // The records the views were built from, in list order, and what else built them.
    std::vector<UserCard> records_;
    std::vector<bool> deckMarks_;
    MasterStamp stamp_;
    std::string myId_;
    CardSortIndex index_;
};

}  // namespace Ovani::Utility
