// What a card screen does on every change of its filter or sort: filter and sort 2,000 held cards
// under each sort type, through the sort index the player's list makes once when its views are
// built. Beside it in the same loop, the floor: std::stable_sort of the entries our filter keeps
// by a key computed beforehand. The counter floor_over_ours is the floor's time over ours (1:
// ours, filter included, costs no more than the bare sort).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/master/SkillRecords.h"
#include "data/user/collections/ClientUserCard.h"

namespace {

using namespace Ovani::Utility;

constexpr size_t kCards = 2000;

// A deterministic collection: a few attributes, rarities and series, spread levels, grades and
// sequences, zero to three abilities.
std::vector<ClientUserCardPtr> MakeCards() {
    std::vector<Ovani::Master::Rec<Ovani::Master::Ability>> abilities;
    for (uint32_t i = 0; i < 12; ++i) {
        auto a = std::make_shared<Ovani::Master::Ability>();
        a->Id = i + 1;
        a->CategoryId = 10 + i % 6;
        abilities.push_back(a);
    }
    uint64_t seed = 88172645463325252ull;
    auto next = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return static_cast<uint32_t>(seed);
    };
    std::vector<ClientUserCardPtr> cards;
    for (size_t i = 0; i < kCards; ++i) {
        auto c = std::make_shared<ClientUserCard>();
        c->UserCardId = "uc" + std::to_string(i);
        c->CardID = 100000 + next() % 400;
        c->Attribute = static_cast<Ovani::Master::CardAttribute>(2 + next() % 5);
        c->Rarity = 1 + next() % 6;
        c->SeriesId = next() % 40;
        c->Level = 1 + next() % 80;
        c->Grade = next() % 6;
        c->SkillLevel = 1 + next() % 10;
        c->Attack = next() % 20000;
        c->Hp = next() % 90000;
        c->BallTime = 100 + next() % 900;
        c->Bonus = next() % 60;
        c->Sequence = i * 7 + next() % 5;
        for (uint32_t k = next() % 4; k > 0; --k) c->abilities.push_back(abilities[next() % abilities.size()]);
        cards.push_back(std::move(c));
    }
    return cards;
}

int64_t FloorKey(const ClientUserCard& c, ClientUserCardListSortType type) {
    switch (type) {
        case ClientUserCardListSortType::Level: return c.Level;
        case ClientUserCardListSortType::HP: return c.Hp;
        case ClientUserCardListSortType::BallTime: return c.BallTime;
        case ClientUserCardListSortType::Attack: return c.Attack;
        case ClientUserCardListSortType::Bonus: return c.Bonus;
        case ClientUserCardListSortType::Rarity: return c.Rarity;
        case ClientUserCardListSortType::Grade: return c.Grade;
        case ClientUserCardListSortType::SeriesId: return c.SeriesId;
        case ClientUserCardListSortType::Get: return static_cast<int64_t>(c.Sequence);
        case ClientUserCardListSortType::SkillLevel: return c.SkillLevel;
        default: return static_cast<int32_t>(c.Attribute);
    }
}

// What both benchmarks sort: the collection, the filter in force, the event rates, and the
// floor's input (the entries our filter keeps, and for Ability the copies, keyed before the clock
// starts).
struct SortCase {
    std::vector<ClientUserCardPtr> cards = MakeCards();
    ClientUserCardListFilterSetting filter;
    EventBonusInfo events;
    std::vector<std::pair<int64_t, uint32_t>> keyed;

    explicit SortCase(ClientUserCardListSortType type) {
        filter.FilterCardRarities = {2, 3, 4, 5, 6};  // a condition in force, most cards pass
        events.isOpen = true;
        for (uint32_t id = 100000; id < 100400; id += 3) events.bonusRateByCardId.emplace(id, id % 50);
        std::vector<ClientUserCardPtr> kept = ClientUserCardList::Filter(cards, filter, events).CardList();
        if (type == ClientUserCardListSortType::Ability) {
            std::vector<ClientUserCardPtr> expanded;
            for (const auto& c : kept) AppendAbilityEntries(c, expanded);
            kept = std::move(expanded);
        }
        for (uint32_t i = 0; i < kept.size(); ++i) {
            const auto& c = *kept[i];
            int64_t key = FloorKey(c, type);
            if (type == ClientUserCardListSortType::Ability) key = c.SortAbilityCategoryId();
            if (type == ClientUserCardListSortType::Event) {
                auto it = events.bonusRateByCardId.find(c.CardID);
                key = it == events.bonusRateByCardId.end() ? 0 : it->second;
            }
            keyed.emplace_back(key, i);
        }
    }

    // Ours: one list's filter and sort through the index; the count it shows.
    size_t Ours(const CardSortIndex& index, ClientUserCardListSortType type) {
        ClientUserCardListFilterSortSetting setting;
        setting.FilterSetting = filter;
        setting.SortSetting.SortType = type;
        setting.SortSetting.SortOrder = ListSortOrder::Descending;
        DisplayClientUserCardList list = ClientUserCardList::FilterAndSort(index, setting, events);
        benchmark::DoNotOptimize(list.CardList().data());
        return list.CardList().size();
    }
    // The floor: the bare stable sort of the keyed entries.
    void Floor() const {
        auto copy = keyed;
        std::stable_sort(copy.begin(), copy.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        benchmark::DoNotOptimize(copy.data());
    }
};

// The counters of one side-by-side sort run: ours (with the index when it is timed), the floor,
// their ratio, and the index's own time when there is one; `per` names what a figure is for.
void ReportSortRun(benchmark::State& state, const std::string& per, std::chrono::steady_clock::duration oursTime,
                   std::chrono::steady_clock::duration floorTime, const std::chrono::steady_clock::duration* indexTime) {
    const double n = static_cast<double>(state.iterations());
    const double ours = std::chrono::duration<double>(oursTime).count();
    const double floor = std::chrono::duration<double>(floorTime).count();
    if (indexTime) state.counters["index_us"] = std::chrono::duration<double>(*indexTime).count() * 1e6 / n;
    state.counters["ours_us" + per] = ours * 1e6 / n;
    state.counters["floor_us" + per] = floor * 1e6 / n;
    state.counters["floor_over_ours"] = ours > 0 ? floor / ours : 0;
}

void BM_CardFilterAndSort_SideBySide(benchmark::State& state) {
    const auto type = static_cast<ClientUserCardListSortType>(state.range(0));
    SortCase sorts(type);
    const auto& cards = sorts.cards;

    // The player's list makes its sort index once, when its views are built.
    const CardSortIndex index(cards);

    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, floorTime{};
    size_t shown = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        shown = sorts.Ours(index, type);
        auto t1 = Clock::now();
        sorts.Floor();
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        floorTime += t2 - t1;
    }
    state.counters["entries"] = static_cast<double>(shown);
    ReportSortRun(state, "_per_call", oursTime, floorTime, nullptr);
}
BENCHMARK(BM_CardFilterAndSort_SideBySide)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);

// The same call with its sort index counted: the index made (and dropped) for the call, then the
// filter and sort through it, beside the same floor. A list that keeps its index between changes
// of its filter pays what the benchmark above measures; this is what a list pays when its held
// cards changed just before.
void BM_CardFilterAndSortWithIndex_SideBySide(benchmark::State& state) {
    const auto type = static_cast<ClientUserCardListSortType>(state.range(0));
    SortCase sorts(type);
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, indexTime{}, floorTime{};
    size_t shown = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        Clock::time_point t1;
        {
            const CardSortIndex index(sorts.cards);
            t1 = Clock::now();
            shown = sorts.Ours(index, type);
        }
        auto t2 = Clock::now();
        sorts.Floor();
        auto t3 = Clock::now();
        oursTime += t2 - t0;
        indexTime += t1 - t0;
        floorTime += t3 - t2;
    }
    state.counters["entries"] = static_cast<double>(shown);
    ReportSortRun(state, "_per_call", oursTime, floorTime, &indexTime);
}
BENCHMARK(BM_CardFilterAndSortWithIndex_SideBySide)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);

// A rebuild of the player's card lists, as each change of the held cards makes one: the sort index
// made again, then each of the lists filtered and sorted through it (here all by the one sort
// type). The floor, in the same loop: the bare stable sort once per list. floor_over_ours counts
// the index in ours.
void BM_CardListRebuild_SideBySide(benchmark::State& state) {
    const auto type = static_cast<ClientUserCardListSortType>(state.range(0));
    SortCase sorts(type);
    constexpr int kLists = static_cast<int>(ClientUserCardListType::Count);
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, indexTime{}, floorTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        const CardSortIndex index(sorts.cards);
        auto t1 = Clock::now();
        for (int i = 0; i < kLists; ++i) benchmark::DoNotOptimize(sorts.Ours(index, type));
        auto t2 = Clock::now();
        for (int i = 0; i < kLists; ++i) sorts.Floor();
        auto t3 = Clock::now();
        indexTime += t1 - t0;
        oursTime += t2 - t0;
        floorTime += t3 - t2;
    }
    state.counters["lists"] = kLists;
    ReportSortRun(state, "_per_rebuild", oursTime, floorTime, &indexTime);
}
BENCHMARK(BM_CardListRebuild_SideBySide)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);

// What the player's list pays when it keeps its sort index across rebuilds: before each round
// one held card changes (its record did: the list makes a new view for it alone and its list of
// views, outside the clock, as the views were above), then the index over those views is made
// from the one before and the lists are filtered and sorted through it. Kept: the index before
// is left as it was (copied, then updated; the old index dropped inside the clock); Handed: as
// the player's list does, the index before is handed on and updated in place. FilterAndSort*:
// one list per change; *Rebuild: the six lists of a rebuild. Same floor, same loop.
struct KeptIndexRun {
    using Cards = std::vector<ClientUserCardPtr>;
    SortCase sorts;
    CardSortIndex index{sorts.cards};
    // The list's views, which its index shares; the list before holds its own until it goes.
    std::shared_ptr<const Cards> views, viewsBefore;
    size_t round = 0;
    explicit KeptIndexRun(ClientUserCardListSortType type) : sorts(type) {}
    // One card's record changed: a new view for it, its level and stats moved.
    void ChangeOneCard() {
        viewsBefore = std::move(views);
        const size_t at = (round++ * 7919) % sorts.cards.size();
        auto view = std::make_shared<ClientUserCard>(*sorts.cards[at]);
        view->abilityCopies.clear();
        view->Level = 1 + (view->Level + 37) % 80;
        view->Attack = (view->Attack + 4111) % 20000;
        view->Hp = (view->Hp + 17011) % 90000;
        sorts.cards[at] = std::move(view);
        views = std::make_shared<const Cards>(sorts.cards);
    }
};

template <int kLists, bool kHanded>
void KeptIndexSideBySide(benchmark::State& state) {
    const auto type = static_cast<ClientUserCardListSortType>(state.range(0));
    KeptIndexRun run(type);
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, indexTime{}, floorTime{};
    for (auto _ : state) {
        state.PauseTiming();
        run.ChangeOneCard();
        state.ResumeTiming();
        auto t0 = Clock::now();
        if constexpr (kHanded) {
            run.index = CardSortIndex(run.views, std::move(run.index));
        } else {
            run.index = CardSortIndex(run.views, run.index);
        }
        auto t1 = Clock::now();
        for (int i = 0; i < kLists; ++i) benchmark::DoNotOptimize(run.sorts.Ours(run.index, type));
        auto t2 = Clock::now();
        for (int i = 0; i < kLists; ++i) run.sorts.Floor();
        auto t3 = Clock::now();
        indexTime += t1 - t0;
        oursTime += t2 - t0;
        floorTime += t3 - t2;
    }
    state.counters["lists"] = kLists;
    ReportSortRun(state, "", oursTime, floorTime, &indexTime);
}
constexpr int kAllLists = static_cast<int>(ClientUserCardListType::Count);
void BM_CardFilterAndSortKeptIndex_SideBySide(benchmark::State& state) { KeptIndexSideBySide<1, false>(state); }
void BM_CardListKeptRebuild_SideBySide(benchmark::State& state) { KeptIndexSideBySide<kAllLists, false>(state); }
void BM_CardFilterAndSortHandedIndex_SideBySide(benchmark::State& state) { KeptIndexSideBySide<1, true>(state); }
void BM_CardListHandedRebuild_SideBySide(benchmark::State& state) { KeptIndexSideBySide<kAllLists, true>(state); }
BENCHMARK(BM_CardFilterAndSortKeptIndex_SideBySide)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CardListKeptRebuild_SideBySide)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CardFilterAndSortHandedIndex_SideBySide)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CardListHandedRebuild_SideBySide)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);

// The sort index's upkeep for one changed card, which a rebuild above pays before its lists:
// the index handed on and updated in place (with the get and event orders a sort made before).
// Beside it, in the same loop, what the list's update pays without any index: its vector of
// views made again with the one new view (and the one before dropped); and, as a counter, the
// floor of writing one row of an array.
void BM_CardSortIndexUpkeep_SideBySide(benchmark::State& state) {
    KeptIndexRun run(ClientUserCardListSortType::Level);
    run.sorts.Ours(run.index, ClientUserCardListSortType::Get);  // the orders a rebuild keeps
    run.sorts.Ours(run.index, ClientUserCardListSortType::Event);
    std::vector<CardSortIndex::Row> rows(run.sorts.cards.size());
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, floorTime{}, writeTime{};
    std::shared_ptr<const KeptIndexRun::Cards> plain;
    for (auto _ : state) {
        state.PauseTiming();
        run.ChangeOneCard();
        state.ResumeTiming();
        const size_t at = ((run.round - 1) * 7919) % run.sorts.cards.size();
        auto t0 = Clock::now();
        run.index = CardSortIndex(run.views, std::move(run.index));
        auto t1 = Clock::now();
        plain = std::make_shared<const KeptIndexRun::Cards>(run.sorts.cards);
        benchmark::DoNotOptimize(plain->data());
        auto t2 = Clock::now();
        rows[at] = CardSortIndex::RowOf(*run.sorts.cards[at], static_cast<uint32_t>(at));
        benchmark::DoNotOptimize(rows.data());
        auto t3 = Clock::now();
        oursTime += t1 - t0;
        floorTime += t2 - t1;
        writeTime += t3 - t2;
    }
    state.counters["write_row_us"] = std::chrono::duration<double>(writeTime).count() * 1e6 / static_cast<double>(state.iterations());
    ReportSortRun(state, "_per_change", oursTime, floorTime, nullptr);
}
BENCHMARK(BM_CardSortIndexUpkeep_SideBySide)->Unit(benchmark::kMicrosecond);

}  // namespace
