// Card growth: the stat formulas against single-precision reference values computed once by
// python (tests/fixtures/user/collections/make-growth.py), the level table walk, the grade bonus
// and the search keyword form.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "data/master/CardRecords.h"
#include "data/user/collections/UserCardUtil.h"
#include "engine/core/Debug.h"

namespace {

using Ovani::Utility::ClientUserCardGradeBonus;
using Ovani::Utility::ClientUserCardLevel;
using Ovani::Utility::UserCardUtil;

// Reads rows of unsigned numbers, skipping blank lines and those starting with #. A cell that does
// not start with a number makes stoull throw. A missing file records a failure and returns no
// rows.
std::vector<std::vector<uint64_t>> ReadCsv(const std::string& name) {
    // Appended piece by piece: GCC 12 misreads the chained concatenation as out of bounds.
    std::string path = OVANI_FIXTURES_DIR;
    path += "/user/collections/";
    path += name;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << name;
    std::vector<std::vector<uint64_t>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<uint64_t> row;
        std::stringstream s(line);
        std::string cell;
        while (std::getline(s, cell, ',')) row.push_back(std::stoull(cell));
        rows.push_back(row);
    }
    return rows;
}

TEST(CardGrowthTest, StatsMatchSinglePrecisionReference) {
    Engine::LogCapture logs;  // personality 0 rows log
    const auto rows = ReadCsv("growth.csv");
    // Without this floor an empty table would let the loop below pass without comparing anything.
    ASSERT_GE(rows.size(), 10u);
    for (const auto& r : rows) {
        // The first four columns are inputs; columns 4, 5 and 6 hold the expected attack, ball
        // time and HP.
        const auto lv = static_cast<uint32_t>(r[0]), rarity = static_cast<uint32_t>(r[1]),
                   personality = static_cast<uint32_t>(r[2]), base = static_cast<uint32_t>(r[3]);
        SCOPED_TRACE(testing::Message() << "level " << lv << " rarity " << rarity << " personality " << personality << " base " << base);
        EXPECT_EQ(UserCardUtil::CalculateAttack(lv, rarity, personality, base), r[4]);
        EXPECT_EQ(UserCardUtil::CalculateBallTime(lv, rarity, personality, base), r[5]);
        EXPECT_EQ(UserCardUtil::CalculateHp(lv, rarity, personality, base), r[6]);
    }
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "personality 0"));
    for (const auto& r : ReadCsv("ballsec.csv")) {
        const float seconds = UserCardUtil::BallTimeSec(static_cast<uint32_t>(r[0]));
        uint32_t bits = 0;
        // Compares the float's exact bits, with no tolerance, so a result computed in another
        // precision or order may fail. memcpy reads the bits without breaking the aliasing rules.
        std::memcpy(&bits, &seconds, sizeof bits);
        EXPECT_EQ(bits, r[1]) << "ball time " << r[0];
    }
}

// Builds a level table in the order given, pairing a level with the total experience at which it
// starts.
Ovani::Master::RecordList<Ovani::Master::CardLevel> Levels(std::initializer_list<std::pair<uint32_t, uint64_t>> rows) {
    Ovani::Master::RecordList<Ovani::Master::CardLevel> out;
    for (auto [lv, exp] : rows) {
        auto row = std::make_shared<Ovani::Master::CardLevel>();
        row->Level = lv;
        row->Exp = exp;
        out.push_back(row);
    }
    return out;
}

TEST(CardGrowthTest, LevelWalk) {
    const auto table = Levels({{1, 0}, {2, 100}, {3, 300}});
    struct Case {
        uint64_t exp;
        uint32_t level;
        uint64_t next, remaining, over, maxRemaining;
    };
    // Table experience is cumulative, while next is the width of the current step. At 99: level 1,
    // step 100, 1 to go, and 300 - 99 = 201 to the maximum. At 1000: level 3 with 1000 - 300 = 700
    // over.
    const Case cases[] = {
        {0, 1, 100, 100, 0, 300},  {99, 1, 100, 1, 0, 201},  {100, 2, 200, 200, 0, 200},
        {299, 2, 200, 1, 0, 1},    {300, 3, 0, 0, 0, 0},     {1000, 3, 0, 0, 700, 0},
    };
    for (const auto& c : cases) {
        ClientUserCardLevel lv;
        UserCardUtil::CalculateLevel(table, 3, c.exp, lv);
        EXPECT_EQ(lv.level, c.level) << c.exp;
        EXPECT_EQ(lv.maxLevel, 3u);
        EXPECT_EQ(lv.nextLevelExp, c.next) << c.exp;
        EXPECT_EQ(lv.nextLevelRemainingExp, c.remaining) << c.exp;
        EXPECT_EQ(lv.overExp, c.over) << c.exp;
        EXPECT_EQ(lv.maxLevelRemainingExp, c.maxRemaining) << c.exp;
        EXPECT_EQ(lv.IsMaxLevel(), c.level == 3);
    }

    // Broken tables: nothing at or below the experience, or no rows at all.
    Engine::LogCapture logs;
    // The same object is reused for the calls below, so CalculateLevel has to overwrite the fields
    // checked here instead of relying on a fresh one.
    ClientUserCardLevel lv;
    // 10 lies below the first row's 50, so that row's level 4 stands in and nothing remains to the
    // next level.
    UserCardUtil::CalculateLevel(Levels({{4, 50}, {5, 80}}), 5, 10, lv);
    EXPECT_EQ(lv.level, 4u);
    EXPECT_EQ(lv.nextLevelRemainingExp, 0u);
    UserCardUtil::CalculateLevel(Ovani::Master::RecordList<Ovani::Master::CardLevel>{}, 0, 10, lv);
    EXPECT_EQ(lv.level, 1u);
    // One error for each of the two broken tables.
    EXPECT_EQ(logs.Count(Engine::LogType::Error), 2u);
    // A maximum level the table lacks: the reached row stands in.
    UserCardUtil::CalculateLevel(Levels({{1, 0}, {2, 100}}), 9, 150, lv);
    EXPECT_EQ(lv.level, 2u);
    EXPECT_EQ(lv.maxLevelRemainingExp, 0u);
}

TEST(CardGrowthTest, GradeBonus) {
    Ovani::Master::RecordList<Ovani::Master::CardGradeBonus> rows;
    // The grades are out of order on purpose: rows count by their grade, not by their position.
    for (auto [grade, slot, rate] : {std::tuple{1u, 1u, 5u}, {3u, 1u, 10u}, {2u, 0u, 2u}}) {
        auto row = std::make_shared<Ovani::Master::CardGradeBonus>();
        row->Grade = grade;
        row->CharmSlot = slot;
        row->QuestBonusRewardRate = rate;
        rows.push_back(row);
    }
    struct Case {
        uint32_t grade, bonus, slots;
    };
    // The bonus is the grade plus the rates of the rows up to it. Grade 2 gives 2 + 5 + 2 = 9 and
    // one slot; grade 3 gives 3 + 17 = 20 and two.
    for (const Case c : {Case{0, 0, 0}, Case{1, 6, 1}, Case{2, 9, 1}, Case{3, 20, 2}}) {
        ClientUserCardGradeBonus b;
        b.Initialize(&rows, 3, c.grade);
        EXPECT_EQ(b.Bonus, c.bonus) << c.grade;
        EXPECT_EQ(b.CharmSlotCount, c.slots) << c.grade;
        EXPECT_EQ(b.MaxBonus, 3u + 17);
        EXPECT_EQ(b.MaxCharmSlotCount, 2u);
    }
    ClientUserCardGradeBonus none;
    // With no rows the bonus is the grade alone, and a null list is accepted.
    none.Initialize(nullptr, 0, 2);
    EXPECT_EQ(none.Bonus, 2u);
    EXPECT_EQ(none.MaxCharmSlotCount, 0u);
}

TEST(CardGrowthTest, SearchKeywordForm) {
    // Full-width letters and digits become half-width, capitals become lower case, and both the
    // wide and the plain space are removed.
    EXPECT_EQ(UserCardUtil::ConvertSearchKeyword("ＡｂＣ　１ x"), "abc1x");
    // Hiragana becomes katakana and the long-vowel mark is kept, so both spellings of a word give
    // the same key.
    EXPECT_EQ(UserCardUtil::ConvertSearchKeyword("ぶるー"), "ブルー");
    EXPECT_EQ(UserCardUtil::ConvertSearchKeyword("カード"), "カード");
    // Neither byte is valid UTF-8 here: 0xff cannot occur, and 0xe3 starts a three-byte character
    // that is cut off. The conversion must not read past the end.
    EXPECT_EQ(UserCardUtil::ConvertSearchKeyword(std::string("\xff\xe3", 2)), std::string("\xff\xe3", 2));  // kept as bytes
}

}  // namespace
