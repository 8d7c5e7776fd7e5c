/*
 * Loads a small set of master rows, signs in the account "me" and supplies cards and charms for
 * the collection tests. The CollectionTest constructor does this before the test body runs: rows
 * first, then the index over them, then the clock, the master pointer and the account. A test
 * passes records to user(), reads the resulting lists from coll() and compares their order as one
 * string of ids. Rows, records and expected strings depend on each other by number, so changing an
 * exp threshold, a bonus rate or a sequence here shifts expected results in the tests that include
 * this header.
 */
#pragma once
// A small master set and a player with eight cards and six charms, chosen so that each step of
// the tie-breaks decides at least one pair:
//
//   card  master  attr   rarity series level grade seq         abilities (category/filter)
//   c1    101     Red    5      1      3     2     1           10/100, 20/200
//   c2    101     Red    5      1      3     2     5           10/100, 20/200   (seq beats c1)
//   c3    101     Red    5      1      3     1     9 locked    10/100, 20/200   (grade)
//   c4    101     Red    5      1      2     3     3000000000  10/100, 20/200   (level)
//   c5    102     Red    5      2      3     3     2           5/100            (series)
//   c6    103     Red    4      1      1     0     3           -                (rarity)
//   c7    104     Blue   5      1      2     0     4           20/200           (attribute)
//   c8    105     Green  3      3      3     2     6 locked    -
//
//   charm master rarity grade seq  abilities
//   m1    201    3      1     1    10, 20
//   m2    201    3      1     4    10, 20   (seq beats m1)
//   m3    201    3      0     7    10       (grade)
//   m4    202    2      1     2 locked 20   (rarity)
//   m5    203    3      2     3    -
//   m6    202    2      0     5    20
#include <cctype>
#include <string>
#include <vector>

#include "../../master/MasterTestSupport.h"
#include "data/master/CardRecords.h"
#include "data/master/CharmRecords.h"
#include "data/master/HomeRecords.h"
#include "data/master/SkillRecords.h"
#include "data/user/UserDataManager.h"
#include "data/user/collections/UserCollections.h"
#include "pipeline/RecordingPorts.h"

namespace coll_test {

using namespace Ovani::Master;
using Ovani::Utility::UserCard;
using Ovani::Utility::UserCharm;
using master_test::Array;
using master_test::Make;

// The level is not set here but follows from exp: 0 is level 1, 100 level 2 and 300 level 3 for
// rarities 3 to 5. The defaults give an unlocked card owned by the signed-in account.
inline UserCard MakeCard(std::string id, uint32_t cardId, uint64_t exp, uint32_t grade, uint64_t seq, bool locked = false,
                     std::string owner = "me") {
    UserCard c;
    c.Id = std::move(id);
    c.UserId = std::move(owner);
    c.CardId = cardId;
    c.Exp = exp;
    c.Grade = grade;
    c.Sequence = seq;
    c.IsProtected = locked;
    c.SkillLevel = 1;
    return c;
}

inline UserCharm MakeCharm(std::string id, uint32_t charmId, uint32_t grade, uint64_t seq, bool locked = false) {
    UserCharm c;
    c.Id = std::move(id);
    c.UserId = "me";
    c.CharmId = charmId;
    c.Grade = grade;
    c.Sequence = seq;
    c.IsProtected = locked;
    return c;
}

// Tests edit the returned vector by position and some expect record order, so reordering these
// entries affects them.
inline std::vector<UserCard> FixtureCards() {
    return {MakeCard("c1", 101, 300, 2, 1),          MakeCard("c2", 101, 300, 2, 5), MakeCard("c3", 101, 300, 1, 9, true),
            MakeCard("c4", 101, 100, 3, 3000000000), MakeCard("c5", 102, 300, 3, 2), MakeCard("c6", 103, 0, 0, 3),
            MakeCard("c7", 104, 100, 0, 4),          MakeCard("c8", 105, 300, 2, 6, true)};
}

inline std::vector<UserCharm> FixtureCharms() {
    return {MakeCharm("m1", 201, 1, 1), MakeCharm("m2", 201, 1, 4), MakeCharm("m3", 201, 0, 7),
            MakeCharm("m4", 202, 1, 2, true), MakeCharm("m5", 203, 2, 3), MakeCharm("m6", 202, 0, 5)};
}

// Tests may load a table again with other rows; they then have to call CreateInnterMaster again,
// as the constructor does after its last Load.
class CollectionTest : public master_test::MasterTest {
protected:
    CollectionTest() {
        auto card = [](uint32_t id, CardAttribute attr, uint32_t rarity, uint32_t series, uint32_t personality,
                       uint32_t group, std::string keyword) {
            return Make<Ovani::Master::Card>([&](Ovani::Master::Card& c) {
                c.Id = id;
                c.Name = "card" + std::to_string(id);
                c.Attribute = attr;
                c.Rarity = rarity;
                c.SeriesId = series;
                c.Personality = personality;
                c.BaseAttack = 1000;
                c.BaseBallTime = 300;
                c.BaseHp = 5000;
                // Group 1 is the one with bonus rows below. Cards 105 to 107 use group 0, which
                // leaves them without rates or charm slots.
                c.GradeBonusGroupId = group;
                c.SearchKeyword1 = std::move(keyword);
            });
        };
        Load("cards", Array(card(101, CardAttribute::Red, 5, 1, 100, 1, "レッド"), card(102, CardAttribute::Red, 5, 2, 100, 1, ""),
                            card(103, CardAttribute::Red, 4, 1, 100, 1, ""), card(104, CardAttribute::Blue, 5, 1, 100, 1, "ブルー"),
                            card(105, CardAttribute::Green, 3, 3, 100, 0, "abc"),
                            card(106, CardAttribute::Red, 3, 1, 0, 0, ""),     // personality 0: bad data
                            card(107, CardAttribute::Red, 9, 1, 100, 0, "")));  // rarity without levels
        Load("series", Array(Make<Series>([](Series& s) { s.Id = 1; s.Name = "作品1"; })));
        std::vector<CardLevel> levels;
        uint32_t id = 1;
        for (uint32_t rarity : {3u, 4u, 5u}) {
            // Thresholds are total exp, the same for each of the three rarities. The first pair
            // spells out its type so that the list's element type can be deduced; the braced ones
            // follow it. Card 107's rarity 9 gets no rows here.
            for (const auto& step : {std::pair{1u, 0ull}, {2u, 100ull}, {3u, 300ull}}) {
                levels.push_back(Make<CardLevel>([&](CardLevel& l) { l.Id = id++; l.Rarity = rarity; l.Level = step.first; l.Exp = step.second; }));
            }
        }
        Load("card_levels", Pack(levels));
        auto maxLevel = [](uint32_t rarity) { return Make<CardMaxLevel>([&](CardMaxLevel& m) { m.Id = rarity; m.Rarity = rarity; m.MaxLevel = 3; }); };
        Load("card_max_levels", Array(maxLevel(3), maxLevel(4), maxLevel(5)));
        auto grade = [](uint32_t rarity, uint32_t max) { return Make<CardGrade>([&](CardGrade& g) { g.Id = rarity; g.Rarity = rarity; g.MaxGrade = max; }); };
        Load("card_grades", Array(grade(3, 2), grade(4, 3), grade(5, 3)));
        auto bonus = [](uint32_t id, uint32_t grade, uint32_t slot, uint32_t rate) {
            return Make<CardGradeBonus>([&](CardGradeBonus& b) { b.Id = id; b.GroupId = 1; b.Grade = grade; b.CharmSlot = slot; b.QuestBonusRewardRate = rate; });
        };
        // Rows exist for grades 1 and 3 but not for 2, so grade 2 still has the one slot and the
        // rate of grade 1: 2 + 5 = 7, against 3 + 5 + 10 = 18 at grade 3.
        Load("card_grade_bonuses", Array(bonus(1, 1, 1, 5), bonus(2, 3, 1, 10)));

        auto ability = [](uint32_t id, uint32_t category) { return Make<Ability>([&](Ability& a) { a.Id = id; a.CategoryId = category; }); };
        Load("abilities", Array(ability(1, 10), ability(2, 20), ability(3, 5)));
        auto category = [](uint32_t id, uint32_t filter) {
            return Make<AbilityCategory>([&](AbilityCategory& c) { c.Id = id; c.FilterCategoryId = filter; c.Name = "cat" + std::to_string(id); });
        };
        Load("ability_categories", Array(category(10, 100), category(20, 200), category(5, 100)));
        auto filter = [](uint32_t id) { return Make<AbilityFilterCategory>([&](AbilityFilterCategory& f) { f.Id = id; }); };
        Load("ability_filter_categories", Array(filter(100), filter(200)));
        auto set = [](uint32_t id, uint32_t card, uint32_t ability) {
            return Make<AbilitySet>([&](AbilitySet& s) { s.Id = id; s.CardId = card; s.AbilityId = ability; });
        };
        // Card 101 has two abilities and so yields two entries under an Ability sort; 103 and 105
        // have none and yield one.
        Load("ability_sets", Array(set(1, 101, 1), set(2, 101, 2), set(3, 102, 3), set(4, 104, 2)));

        auto charm = [](uint32_t id, uint32_t rarity) { return Make<Ovani::Master::Charm>([&](Ovani::Master::Charm& c) { c.Id = id; c.Rarity = rarity; c.Name = "charm" + std::to_string(id); }); };
        Load("charms", Array(charm(201, 3), charm(202, 2), charm(203, 3)));
        auto charmGrade = [](uint32_t rarity, uint32_t max) { return Make<CharmGrade>([&](CharmGrade& g) { g.Id = rarity; g.Rarity = rarity; g.MaxGrade = max; }); };
        Load("charm_grades", Array(charmGrade(2, 1), charmGrade(3, 2)));
        auto charmSet = [](uint32_t id, uint32_t charm, uint32_t grade, uint32_t ability) {
            return Make<CharmAbilitySet>([&](CharmAbilitySet& s) { s.Id = id; s.CharmId = charm; s.Grade = grade; s.AbilityId = ability; });
        };
        // Charm 201 has one group for grade 0 and another for grade 1, which replaces the first
        // instead of adding to it. Charm 202 has a grade 0 group alone, and m4 at grade 1 still
        // uses it.
        Load("charm_ability_sets", Array(charmSet(1, 201, 0, 1), charmSet(2, 201, 1, 1), charmSet(3, 201, 1, 2),
                                         charmSet(4, 202, 0, 2)));
        auto rank = [](uint32_t id, uint32_t exp) { return Make<PlayerRank>([&](PlayerRank& r) { r.Id = id; r.PlayerRankExp = exp; }); };
        // The total exp at which each rank starts: 50 is rank 1, 150 is rank 2 and 2000 is rank 3.
        Load("player_ranks", Array(rank(1, 0), rank(2, 100), rank(3, 1000)));
        m().CreateInnterMaster();

        // The clock is given a function that reads the member now, not a copy of its value.
        // OpenEvent places its window around the same member.
        world_.Provide<Ovani::Network::IServerClock>(
            std::make_shared<Ovani::Network::FunctionServerClock>([this] { return uint64_t{now}; }));
        user().Collections().SetMaster(&m());
        Ovani::Utility::UserAccount me;
        // Matches the default owner in MakeCard, so the fixture's cards count as the player's own.
        me.Id = "me";
        user().SetUserAccount(me);
    }

    // Serves rows gathered in a loop, where Array takes them as arguments. The header has to state
    // exactly the number of rows written after it.
    template <class T>
    static master_test::Bytes Pack(const std::vector<T>& rows) {
        Framework::MsgPackWriter w;
        w.WriteArrayHeader(static_cast<int>(rows.size()));
        for (const auto& r : rows) r.Pack(w);
        return w.ToArray();
    }

    Ovani::Utility::UserDataManager& user() { return Ovani::Utility::UserDataManager::Instance(); }
    Ovani::Utility::UserCollections& coll() { return user().Collections(); }

    // An event open now whose bonus cards are 102 (rate 50) and 105 (rate 20).
    void OpenEvent() {
        RegularEventSchedule s;
        s.Id = 1;
        // This id joins the schedule to its bonus rows, which carry the same 7. Through masters
        // 102 and 105, c5 gets rate 50 and c8 rate 20.
        s.RegularEventId = 7;
        s.StartAt = now - 10;
        s.EndAt = now + 10;
        auto bonus = [](uint32_t id, uint32_t card, uint32_t rate) {
            RegularEventRewardBonusCard b;
            b.Id = id;
            b.RegularEventId = 7;
            b.CardId = card;
            b.BonusRate = rate;
            return b;
        };
        user().SetRegularEventDailySchedule({s}, {}, {}, {}, {bonus(1, 102, 50), bonus(2, 105, 20)}, {});
    }

    uint32_t now = 1'700'000'000;
};

// The test name of a table row: its name with every other character made '_'.
struct CaseNameOf {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string n = info.param.name;
        for (auto& ch : n) {
            // gtest allows letters, digits and underscores in a parameter name and needs names to
            // be unique within a suite, so two rows must not differ in punctuation alone: "event
            // cards, none open" becomes event_cards__none_open. The cast keeps a negative char
            // from reaching isalnum, which is undefined for it.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    }
};
inline constexpr CaseNameOf CaseName{};

// Turns a list into one string, so a failed comparison shows both orders in full. An entry with a
// sort index other than 0 gets an apostrophe: c1 with indices 0 and 1 gives "c1 c1'". Entries must
// not be null.
template <class List>
std::string Ids(const List& list) {
    std::string out;
    for (const auto& e : list) {
        if (!out.empty()) out += ' ';
        out += e->UserCardId;
        if (e->sortDataIndex != 0) out += "'";
    }
    return out;
}

}  // namespace coll_test
