// The list sorts against the rule they must keep, written plainly as one comparison chain and
// std::stable_sort: many seeded card sets, every sort type and order, with spreads that take the
// sorts' one-pass, several-pass and wide-key paths (values 2^31 and more apart, 64-bit
// acquisition numbers, runs of equal keys); and the stable order primitive itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/user/collections/ClientUserCard.h"
#include "data/user/collections/ClientUserCharm.h"
#include "data/user/collections/SortSupport.h"

namespace {

using namespace Ovani::Utility;
using Ovani::Master::Ability;
using Ovani::Master::CardAttribute;
using Sort = ClientUserCardListSortType;

// How far the values of one card set spread. The tie-breaks of Narrow, Medium and Tall pack into
// one word (Narrow's with its place in 32 bits, Medium's in 64, Tall's not); Wide's and
// Extreme's do not.
enum class Spread { Narrow, Medium, Tall, Wide, Extreme };

struct CardSet {
    std::vector<ClientUserCardPtr> cards;
    EventBonusInfo events;
};

CardSet MakeCards(uint32_t seed, Spread spread, size_t count) {
    std::mt19937_64 rng(seed);
    auto pick = [&](uint64_t bound) { return bound == 0 ? 0 : rng() % bound; };
    auto u32 = [&](uint32_t narrow, uint32_t wide) -> uint32_t {
        switch (spread) {
            case Spread::Narrow: return static_cast<uint32_t>(pick(narrow));
            case Spread::Medium:
            case Spread::Tall: return static_cast<uint32_t>(pick(narrow * 16));
            case Spread::Wide: return static_cast<uint32_t>(pick(wide));
            case Spread::Extreme: {
                // Ends of the range and values 2^31 apart, often repeated.
                static const uint32_t kEnds[] = {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
                return kEnds[pick(6)];
            }
        }
        return 0;
    };
    std::vector<std::shared_ptr<Ability>> abilities;
    for (uint32_t i = 0; i < 6; ++i) {
        auto a = std::make_shared<Ability>();
        a->Id = i + 1;
        a->CategoryId = spread == Spread::Extreme ? (i % 2 ? 0xFFFFFFF0u + i : i) : 10 + i % 4;
        abilities.push_back(a);
    }
    CardSet set;
    for (size_t i = 0; i < count; ++i) {
        auto c = std::make_shared<ClientUserCard>();
        c->UserCardId = "u" + std::to_string(i);
        c->CardID = 1000 + static_cast<uint32_t>(pick(spread == Spread::Narrow ? 20 : 5000));
        c->Attribute = static_cast<CardAttribute>(spread == Spread::Extreme ? static_cast<int32_t>(u32(0, 0)) : 2 + pick(5));
        c->Rarity = u32(4, 1000);
        c->SeriesId = u32(3, 100000);
        c->Level = u32(5, 1000);
        c->Grade = u32(3, 50);
        c->MaxGrade = u32(3, 50);
        c->SkillLevel = u32(3, 10);
        c->Attack = u32(4, 200000);
        c->Hp = u32(4, 2000000);
        c->BallTime = u32(4, 1000);
        c->Bonus = u32(4, 100);
        c->CharmSlotCount = static_cast<uint32_t>(pick(3));
        c->IsProtected = pick(4) == 0;
        c->Sequence = spread == Spread::Narrow  ? pick(8)
                      : spread == Spread::Medium ? pick(1ull << 14)
                      : spread == Spread::Tall   ? pick(1ull << 30)
                      : spread == Spread::Wide ? pick(1ull << 40)
                                                 : (pick(2) ? UINT64_MAX - pick(3) : (1ull << 63) + pick(3) - 1);
        for (uint64_t k = pick(4); k > 0; --k) c->abilities.push_back(abilities[pick(abilities.size())]);
        set.cards.push_back(std::move(c));
    }
    set.events.isOpen = true;
    for (size_t i = 0; i < count; i += 3) {
        set.events.bonusRateByCardId.emplace(set.cards[i]->CardID, u32(3, 500));
    }
    return set;
}

uint64_t Key(const ClientUserCard& c, Sort type, const EventBonusInfo& events) {
    switch (type) {
        case Sort::Ability: return SortBits(c.SortAbilityCategoryId());
        case Sort::Level: return c.Level;
        case Sort::HP: return c.Hp;
        case Sort::BallTime: return c.BallTime;
        case Sort::Attack: return c.Attack;
        case Sort::Bonus: return c.Bonus;
        case Sort::Attribute: return SortBits(c.Attribute);
        case Sort::Rarity: return c.Rarity;
        case Sort::Grade: return c.Grade;
        case Sort::SeriesId: return c.SeriesId;
        case Sort::Get: return c.Sequence;
        case Sort::Event: {
            auto it = events.bonusRateByCardId.find(c.CardID);
            return it == events.bonusRateByCardId.end() ? 0 : it->second;
        }
        case Sort::SkillLevel: return c.SkillLevel;
        default: return 0;
    }
}

// The rule: the key in the chosen direction; then, but for the event sort, attribute and
// series ascending, rarity, level, grade and acquisition descending; then the given order.
std::vector<ClientUserCardPtr> Reference(std::vector<ClientUserCardPtr> entries, Sort type, bool descending,
                                         const EventBonusInfo& events) {
    if (type == Sort::Ability) {
        std::vector<ClientUserCardPtr> expanded;
        for (const auto& c : entries) AppendAbilityEntries(c, expanded);
        entries = expanded;
    }
    std::stable_sort(entries.begin(), entries.end(), [&](const ClientUserCardPtr& pa, const ClientUserCardPtr& pb) {
        const ClientUserCard &a = *pa, &b = *pb;
        const uint64_t ka = Key(a, type, events), kb = Key(b, type, events);
        if (ka != kb) return descending ? ka > kb : ka < kb;
        if (type == Sort::Event) return false;
        if (a.Attribute != b.Attribute) return static_cast<int32_t>(a.Attribute) < static_cast<int32_t>(b.Attribute);
        if (a.Rarity != b.Rarity) return a.Rarity > b.Rarity;
        if (a.SeriesId != b.SeriesId) return a.SeriesId < b.SeriesId;
        if (a.Level != b.Level) return a.Level > b.Level;
        if (a.Grade != b.Grade) return a.Grade > b.Grade;
        return a.Sequence > b.Sequence;
    });
    return entries;
}

// Names an entry by its card and, for an Ability copy, the ability it stands for.
std::vector<std::string> Names(const std::vector<ClientUserCardPtr>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e->UserCardId + "/" + std::to_string(e->sortDataIndex));
    return out;
}

TEST(CardSortOrder, EverySortTypeAndOrderKeepsTheRuleOverSeededCardSets) {
    const Spread spreads[] = {Spread::Narrow, Spread::Medium, Spread::Tall, Spread::Wide, Spread::Extreme};
    const size_t sizes[] = {0, 1, 2, 7, 300, 2500};
    uint32_t seed = 1;
    for (Spread spread : spreads) {
        for (size_t size : sizes) {
            const CardSet set = MakeCards(seed++, spread, size);
            const CardSortIndex index(set.cards);
            for (int32_t t = 0; t <= 13; ++t) {  // 13 names no sort: the tie-breaks alone
                for (bool descending : {false, true}) {
                    SCOPED_TRACE("spread " + std::to_string(static_cast<int>(spread)) + ", " + std::to_string(size) +
                                 " cards, sort " + std::to_string(t) + (descending ? " descending" : " ascending"));
                    ClientUserCardListFilterSortSetting setting;
                    setting.SortSetting.SortType = static_cast<Sort>(t);
                    setting.SortSetting.SortOrder = descending ? ListSortOrder::Descending : ListSortOrder::Ascending;
                    const auto expected = Names(Reference(set.cards, static_cast<Sort>(t), descending, set.events));
                    auto byIndex = setting;
                    EXPECT_EQ(Names(ClientUserCardList::FilterAndSort(index, byIndex, set.events).CardList()), expected);
                    auto byCards = setting;
                    EXPECT_EQ(Names(ClientUserCardList::FilterAndSort(set.cards, byCards, set.events).CardList()), expected);
                    std::vector<ClientUserCardPtr> entries = set.cards;
                    ClientUserCardList::Sort(entries, setting.SortSetting, set.events);
                    EXPECT_EQ(Names(entries), expected);
                }
            }
        }
    }
}

TEST(CardSortOrder, FilteredCardsKeepTheRuleAndTheirCount) {
    const CardSet set = MakeCards(77, Spread::Narrow, 900);
    const CardSortIndex index(set.cards);
    ClientUserCardListFilterSortSetting setting;
    setting.FilterSetting.FilterCardRarities = {1, 2, 70};
    setting.FilterSetting.FilterCardLockFlag = ListFilterFlag::False;
    setting.FilterSetting.FilterCardEventFlag = ListFilterFlag::True;
    const auto kept = ClientUserCardList::Filter(set.cards, setting.FilterSetting, set.events).CardList();
    ASSERT_FALSE(kept.empty());
    // Ability makes copies; Event keeps the given order among equal rates, with dropped cards
    // on both sides of the kept ones; Level and Get walk the index's order by their field, their
    // filter reading the rates and a rarity past the mask.
    for (Sort type : {Sort::Ability, Sort::Event, Sort::Level, Sort::Get}) {
        SCOPED_TRACE("sort " + std::to_string(static_cast<int32_t>(type)));
        setting.SortSetting.SortType = type;
        const auto shown = ClientUserCardList::FilterAndSort(index, setting, set.events);
        EXPECT_EQ(Names(shown.CardList()), Names(Reference(kept, type, false, set.events)));
        EXPECT_EQ(shown.UniqueCount(), static_cast<int32_t>(kept.size()));
    }
    for (const auto& c : kept) {
        EXPECT_TRUE(c->Rarity == 1 || c->Rarity == 2);
        EXPECT_FALSE(c->IsProtected);
        EXPECT_TRUE(set.events.bonusRateByCardId.count(c->CardID));
    }
}

// Filters that the numbers alone decide (small sets of attributes and rarities, the grade,
// charm and lock flags, one series) take a pass without branches; each table row must keep the
// cards the plain filter keeps, in the rule's order, under every sort type and order; a row
// with a picked card or a keyword reads the cards and must agree the same way. The far-apart
// set holds attributes and rarities of 2^31 and more, whose low bits are those of the small
// values the filters name.
TEST(CardSortOrder, FiltersOnTheNumbersAloneKeepTheRuleUnderEverySort) {
    for (const Spread spread : {Spread::Narrow, Spread::Extreme}) {
        const CardSet set = MakeCards(91, spread, 700);
        const CardSortIndex index(set.cards);
        struct Case {
            const char* name;
            std::function<void(ClientUserCardListFilterSetting&)> set;
        };
        const Case cases[] = {
            {"rarities", [](auto& f) { f.FilterCardRarities = {0, 2}; }},
            {"attributes and lock", [](auto& f) {
                 f.FilterCardAttributes = {CardAttribute(3), CardAttribute(5)};
                 f.FilterCardLockFlag = ListFilterFlag::False;
             }},
            {"grade at its maximum", [](auto& f) { f.FilterCardGradeFlag = ListFilterFlag::True; }},
            {"no open charm slot, locked", [](auto& f) {
                 f.FilterCardCharmFlag = ListFilterFlag::False;
                 f.FilterCardLockFlag = ListFilterFlag::True;
             }},
            {"attribute 0 or 1", [](auto& f) { f.FilterCardAttributes = {CardAttribute(0), CardAttribute(1)}; }},
            {"one series", [](auto& f) { f.FilterCardSeriesId = 2; }},
            {"everything dropped", [](auto& f) { f.FilterCardRarities = {63}; }},
            {"a picked card beside a series", [](auto& f) {
                 f.FilterCardSeriesId = 1;
                 f.ExtraSelectUserCardIds = std::vector<std::string>{"u4", "u9"};
             }},
        };
        for (const Case& c : cases) {
            ClientUserCardListFilterSortSetting setting;
            c.set(setting.FilterSetting);
            const auto kept = ClientUserCardList::Filter(set.cards, setting.FilterSetting, set.events).CardList();
            for (int32_t t = 0; t <= 13; ++t) {
                for (bool descending : {false, true}) {
                    SCOPED_TRACE(std::string(spread == Spread::Extreme ? "far apart, " : "") + c.name + ", sort " + std::to_string(t) +
                                 (descending ? " descending" : " ascending"));
                    auto run = setting;
                    run.SortSetting.SortType = static_cast<Sort>(t);
                    run.SortSetting.SortOrder = descending ? ListSortOrder::Descending : ListSortOrder::Ascending;
                    const auto shown = ClientUserCardList::FilterAndSort(index, run, set.events);
                    EXPECT_EQ(Names(shown.CardList()), Names(Reference(kept, static_cast<Sort>(t), descending, set.events)));
                    EXPECT_EQ(shown.UniqueCount(), static_cast<int32_t>(kept.size()));
                }
            }
        }
    }
}

// The event order an index keeps for one set of rates must follow them when they change: other
// rates for the same cards, another count, sparse ids (whose table is a copy of the map), and
// rates whose map is gone before the next sort; the event filter reads the same kept rates.
TEST(CardSortOrder, EventOrderFollowsChangedRatesOverOneIndex) {
    const CardSet set = MakeCards(31, Spread::Narrow, 600);
    const CardSortIndex index(set.cards);
    auto expectRule = [&](const EventBonusInfo& events, ListFilterFlag eventFlag, const std::string& what) {
        for (bool descending : {true, false}) {
            SCOPED_TRACE(what + (descending ? " descending" : " ascending"));
            ClientUserCardListFilterSortSetting setting;
            setting.FilterSetting.FilterCardEventFlag = eventFlag;
            setting.SortSetting.SortType = Sort::Event;
            setting.SortSetting.SortOrder = descending ? ListSortOrder::Descending : ListSortOrder::Ascending;
            const auto kept = ClientUserCardList::Filter(set.cards, setting.FilterSetting, events).CardList();
            const auto shown = ClientUserCardList::FilterAndSort(index, setting, events);
            EXPECT_EQ(Names(shown.CardList()), Names(Reference(kept, Sort::Event, descending, events)));
            EXPECT_EQ(shown.UniqueCount(), static_cast<int32_t>(kept.size()));
        }
    };
    EventBonusInfo events = set.events;
    expectRule(events, ListFilterFlag::None, "first rates");
    for (auto& [id, rate] : events.bonusRateByCardId) rate = 1000 - rate;  // same cards, other rates
    expectRule(events, ListFilterFlag::None, "other rates");
    events.bonusRateByCardId.erase(events.bonusRateByCardId.begin());
    expectRule(events, ListFilterFlag::True, "one card fewer");
    events.bonusRateByCardId.clear();
    expectRule(events, ListFilterFlag::False, "no rates");
    {
        EventBonusInfo sparse;
        sparse.isOpen = true;
        for (const auto& c : set.cards) {
            if (c->CardID % 2) sparse.bonusRateByCardId.emplace(c->CardID, c->CardID % 7);
        }
        sparse.bonusRateByCardId.emplace(4000000000u, 9);  // ids too far apart for a table
        expectRule(sparse, ListFilterFlag::True, "sparse ids");
    }
    EventBonusInfo again;
    again.isOpen = true;
    for (const auto& c : set.cards) {
        if (c->CardID % 2) again.bonusRateByCardId.emplace(c->CardID, c->CardID % 7);
    }
    again.bonusRateByCardId.emplace(4000000000u, 9);
    expectRule(again, ListFilterFlag::True, "the same sparse rates in a new map");
    again.bonusRateByCardId[4000000000u] = 10;
    again.bonusRateByCardId.begin()->second += 100;
    expectRule(again, ListFilterFlag::None, "a sparse rate changed");
}

// An index kept across changes of the cards must give the lists a fresh index gives: each step
// below changes the cards of the step before, and its index is kept from that step's index.
// Changed views are new views (a view never changes), so the kept index reads only those.
TEST(CardSortOrder, AKeptIndexFollowsChangedAddedRemovedAndMovedCards) {
    using Cards = std::vector<ClientUserCardPtr>;
    auto changed = [](const ClientUserCardPtr& c, const std::function<void(ClientUserCard&)>& edit) {
        auto copy = std::make_shared<ClientUserCard>(*c);
        copy->abilityCopies.clear();  // made again for the new view
        edit(*copy);
        return ClientUserCardPtr(copy);
    };
    struct Step {
        const char* name;
        std::function<void(Cards&, const Cards& extra)> apply;
    };
    const Step steps[] = {
        {"nothing changed", [](Cards&, const Cards&) {}},
        {"a card levelled up",
         [&](Cards& c, const Cards&) { c[5] = changed(c[5], [](ClientUserCard& v) { v.Level += 7; v.Attack += 100; }); }},
        {"a card locked and another unlocked",
         [&](Cards& c, const Cards&) {
             c[0] = changed(c[0], [](ClientUserCard& v) { v.IsProtected = true; });
             c[c.size() - 1] = changed(c.back(), [](ClientUserCard& v) { v.IsProtected = false; });
         }},
        {"a card taken to the top grade and another to the lowest",
         [&](Cards& c, const Cards&) {
             c[3] = changed(c[3], [](ClientUserCard& v) { v.Grade = v.MaxGrade + 1; });
             c[9] = changed(c[9], [](ClientUserCard& v) { v.Grade = 0; v.Level = 0; });
         }},
        {"a card added at the end", [](Cards& c, const Cards& extra) { c.push_back(extra[0]); }},
        {"a card added in the middle", [](Cards& c, const Cards& extra) { c.insert(c.begin() + 4, extra[1]); }},
        {"a card removed at the front", [](Cards& c, const Cards&) { c.erase(c.begin()); }},
        {"cards removed in the middle", [](Cards& c, const Cards&) { c.erase(c.begin() + 2, c.begin() + 5); }},
        {"ten cards removed together (more than the walk looks ahead)",
         [](Cards& c, const Cards&) { c.erase(c.begin() + 6, c.begin() + 16); }},
        {"a copy of a card under a new id, equal in every tie-break",
         [&](Cards& c, const Cards&) { c.push_back(changed(c[1], [](ClientUserCard& v) { v.UserCardId += "x"; })); }},
        {"two cards swap places", [](Cards& c, const Cards&) { std::swap(c[1], c[c.size() - 2]); }},
        {"the order reversed", [](Cards& c, const Cards&) { std::reverse(c.begin(), c.end()); }},
        {"the same view twice", [](Cards& c, const Cards&) { c.push_back(c[2]); }},
        {"every card changed",
         [&](Cards& c, const Cards&) {
             for (auto& v : c) v = changed(v, [](ClientUserCard& x) { x.Sequence += 1; });
         }},
        {"all removed", [](Cards& c, const Cards&) { c.clear(); }},
        {"cards again", [](Cards& c, const Cards& extra) { c = extra; }},
    };
    for (bool handed : {false, true})
    for (Spread spread : {Spread::Narrow, Spread::Medium, Spread::Wide}) {
        const CardSet set = MakeCards(500 + static_cast<uint32_t>(spread), spread, 120);
        const CardSet extra = MakeCards(600 + static_cast<uint32_t>(spread), spread, 40);
        Cards cards = set.cards;
        CardSortIndex index(cards);
        for (const Step& step : steps) {
            step.apply(cards, extra.cards);
            index = handed ? CardSortIndex(std::make_shared<const Cards>(cards), std::move(index))
                           : CardSortIndex(std::make_shared<const Cards>(cards), index);
            for (int32_t t = 0; t < 13; ++t) {
                for (bool descending : {false, true}) {
                    for (ListFilterFlag lock : {ListFilterFlag::None, ListFilterFlag::False}) {
                        SCOPED_TRACE(std::string(handed ? "handed" : "copied") + ", spread " +
                                     std::to_string(static_cast<int>(spread)) + ", " + step.name + ", sort " +
                                     std::to_string(t) + (descending ? " descending" : " ascending") +
                                     (lock == ListFilterFlag::None ? "" : ", unlocked only"));
                        ClientUserCardListFilterSortSetting setting;
                        setting.FilterSetting.FilterCardLockFlag = lock;
                        setting.SortSetting.SortType = static_cast<Sort>(t);
                        setting.SortSetting.SortOrder = descending ? ListSortOrder::Descending : ListSortOrder::Ascending;
                        const auto kept = ClientUserCardList::Filter(cards, setting.FilterSetting, set.events).CardList();
                        const auto shown = ClientUserCardList::FilterAndSort(index, setting, set.events);
                        EXPECT_EQ(Names(shown.CardList()), Names(Reference(kept, static_cast<Sort>(t), descending, set.events)));
                        EXPECT_EQ(shown.UniqueCount(), static_cast<int32_t>(kept.size()));
                    }
                }
            }
            EXPECT_EQ(index.cards(), cards);
        }
    }
}

// An index handed from list to list through many seeded rounds of changes gives, for every sort
// type and order, the lists an index made afresh gives. Each round changes, adds or removes a few
// cards at random places (now and then many, or two cards swapped: the afresh path), and the get
// and event orders the sorts made are carried on (and the abilities, once an Ability sort read
// them); now and then the event rates change. A copy
// taken before a round still sorts its own cards as it did.
TEST(CardSortOrder, AHandedIndexSortsAsAFreshOneOverSeededChanges) {
    using Cards = std::vector<ClientUserCardPtr>;
    for (Spread spread : {Spread::Narrow, Spread::Medium, Spread::Wide}) {
        SCOPED_TRACE("spread " + std::to_string(static_cast<int>(spread)));
        const CardSet set = MakeCards(900 + static_cast<uint32_t>(spread), spread, 200);
        const CardSet pool = MakeCards(950 + static_cast<uint32_t>(spread), spread, 400);
        std::mt19937_64 rng(70 + static_cast<uint32_t>(spread));
        auto pick = [&](size_t bound) { return bound == 0 ? size_t{0} : static_cast<size_t>(rng() % bound); };
        EventBonusInfo events = set.events;
        Cards cards = set.cards;
        size_t next = 0;  // the pool's next card
        // A changed card is a new view (a view never changes) with some of its sort fields moved.
        auto changed = [&](const ClientUserCardPtr& c) {
            auto copy = std::make_shared<ClientUserCard>(*c);
            copy->abilityCopies.clear();
            const ClientUserCard& other = *pool.cards[pick(pool.cards.size())];
            switch (pick(6)) {
                case 0: copy->Level = other.Level, copy->Attack = other.Attack, copy->Hp = other.Hp; break;
                case 1: copy->Grade = other.Grade, copy->Bonus = other.Bonus, copy->CharmSlotCount = other.CharmSlotCount; break;
                case 2: copy->IsProtected = !copy->IsProtected; break;
                case 3: copy->SkillLevel = other.SkillLevel, copy->BallTime = other.BallTime; break;
                case 4: copy->CardID = other.CardID, copy->Rarity = other.Rarity, copy->Attribute = other.Attribute,
                        copy->SeriesId = other.SeriesId, copy->abilities = other.abilities; break;
                default: break;  // a new view of the same values
            }
            return ClientUserCardPtr(copy);
        };
        CardSortIndex index(cards);
        for (int round = 0; round < 120; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const Cards before = cards;
            const CardSortIndex copy = index;  // shares the orders the index made
            const size_t kind = pick(20);
            const size_t count = 1 + pick(3);
            for (size_t c = 0; c < count; ++c) {
                if (kind < 8 && !cards.empty()) {
                    const size_t at = pick(cards.size());
                    cards[at] = changed(cards[at]);
                } else if (kind < 12) {
                    cards.insert(cards.begin() + static_cast<ptrdiff_t>(pick(cards.size() + 1)), pool.cards[next++ % pool.cards.size()]);
                } else if (kind < 16 && !cards.empty()) {
                    cards.erase(cards.begin() + static_cast<ptrdiff_t>(pick(cards.size())));
                } else if (kind < 17 && cards.size() > 1) {
                    std::swap(cards[pick(cards.size())], cards[pick(cards.size())]);
                } else if (kind < 18) {
                    for (size_t k = 0; k < cards.size() / 2; ++k) cards[pick(cards.size())] = changed(cards[pick(cards.size())]);
                } else if (kind < 19) {
                    cards.push_back(pool.cards[next++ % pool.cards.size()]);
                    if (!cards.empty()) cards[pick(cards.size())] = changed(cards[pick(cards.size())]);
                    if (cards.size() > 1) cards.erase(cards.begin() + static_cast<ptrdiff_t>(pick(cards.size())));
                } else {
                    for (auto& [id, rate] : events.bonusRateByCardId) rate = static_cast<uint32_t>(pick(4));
                }
            }
            index = CardSortIndex(std::make_shared<const Cards>(cards), std::move(index));
            ASSERT_EQ(index.cards(), cards);
            const CardSortIndex fresh(cards);
            // Every fourth round makes no Ability sort, so the next round's index is handed on
            // before it has read the abilities.
            for (int32_t t = round % 4 == 1 ? 1 : 0; t < 13; ++t) {
                for (bool descending : {true, false}) {
                    SCOPED_TRACE("sort " + std::to_string(t) + (descending ? " descending" : " ascending"));
                    ClientUserCardListFilterSortSetting setting;
                    setting.SortSetting.SortType = static_cast<Sort>(t);
                    setting.SortSetting.SortOrder = descending ? ListSortOrder::Descending : ListSortOrder::Ascending;
                    if (round % 3 == 0) setting.FilterSetting.FilterCardLockFlag = ListFilterFlag::False;
                    auto freshSetting = setting;
                    EXPECT_EQ(Names(ClientUserCardList::FilterAndSort(index, setting, events).CardList()),
                              Names(ClientUserCardList::FilterAndSort(fresh, freshSetting, events).CardList()));
                }
            }
            // The copy's orders were its own to keep: it still sorts the cards before the round.
            for (Sort t : {Sort::Get, Sort::Event, Sort::Level}) {
                ClientUserCardListFilterSortSetting setting;
                setting.SortSetting.SortType = t;
                auto freshSetting = setting;
                EXPECT_EQ(Names(ClientUserCardList::FilterAndSort(copy, setting, events).CardList()),
                          Names(ClientUserCardList::FilterAndSort(CardSortIndex(before), freshSetting, events).CardList()));
            }
        }
    }
}

TEST(StableOrder, MatchesAStableSortForEverySpread) {
    std::mt19937_64 rng(5);
    struct Case {
        const char* name;
        size_t size;
        uint64_t bound;  // keys below it; 0: the whole 64-bit range
        uint64_t base;
        uint64_t step;  // between neighbouring key values
    };
    const Case cases[] = {
        {"empty", 0, 10, 0, 1},          {"one", 1, 10, 0, 1},
        {"equal keys", 50, 1, 7, 1},     {"one pass", 3000, 2000, 0, 1},
        {"runs of one key", 3000, 3, 0, 1},
        {"two passes", 3000, 1 << 20, 5, 1},
        {"three passes", 3000, 1ull << 31, 1ull << 40, 1},
        {"wide keys", 3000, 0, 0, 1},    {"top of the range", 500, 4, UINT64_MAX - 3, 1},
        // A wide spread of few values: every pass moves runs of equal digits.
        {"runs of keys far apart", 3000, 5, 3, (1ull << 35) + 1},
    };
    for (const Case& c : cases) {
        for (bool descending : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (descending ? " descending" : " ascending"));
            std::vector<uint64_t> keys(c.size);
            for (uint64_t& k : keys) k = c.base + (c.bound == 0 ? rng() : rng() % c.bound) * c.step;
            std::vector<uint32_t> expected(c.size);
            for (uint32_t i = 0; i < c.size; ++i) expected[i] = i;
            std::stable_sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) {
                return descending ? keys[a] > keys[b] : keys[a] < keys[b];
            });
            std::vector<uint64_t> scratch = keys;
            EXPECT_EQ(StableOrder(scratch, descending), expected);
        }
    }
}

TEST(SortByFields, FieldsTooWideForOneWordCompareOneByOne) {
    // Three fields of 40-bit spreads do not pack into 64 bits.
    std::mt19937_64 rng(9);
    std::vector<std::array<uint64_t, 3>> rows(400);
    for (auto& r : rows) r = {rng() % 4 << 38, rng() % (1ull << 40), rng() % 3 << 39};
    auto expected = rows;
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        if (a[0] != b[0]) return a[0] > b[0];
        if (a[1] != b[1]) return a[1] < b[1];
        return a[2] > b[2];
    });
    SortByFields(rows, std::array<bool, 3>{true, false, true}, [](const std::array<uint64_t, 3>& r) { return r; });
    EXPECT_EQ(rows, expected);
}

}  // namespace
