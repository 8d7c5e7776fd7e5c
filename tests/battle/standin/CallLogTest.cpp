#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "battle/standin/CallLog.h"

namespace {

using Ovani::Battle::CallLog;

// A log far longer than one block, with lines of every length (empty, short, longer than a
// block's quarter, longer than a block), read back beside the same lines kept as strings: every
// line stays its text while later ones are written, after a copy, a move, a replaced last line
// and a clear that keeps its block for the next lines.
TEST(CallLog, LinesStayTheirTextThroughGrowthCopiesAndClears) {
    CallLog log;
    std::vector<std::string> expected;
    const auto add = [&](const std::string& line) {
        log.push_back(line);
        expected.push_back(line);
    };
    for (int i = 0; i < 3000; ++i) {
        if (i % 500 == 7) {
            add(std::string(static_cast<size_t>(5000 + i), static_cast<char>('a' + i % 26)));  // a block's quarter and more
        } else if (i % 997 == 0) {
            add(std::string(40 * 1024, 'z'));  // more than a block
        } else if (i % 250 == 3) {
            add("");
        } else {
            log.Append("Call{}({},{},{})", i % 7, i, i * 0.5f, i % 2 == 0);
            expected.push_back("Call" + std::to_string(i % 7) + "(" + std::to_string(i) + "," + fmt::format("{}", i * 0.5f) + "," +
                               (i % 2 == 0 ? "true" : "false") + ")");
        }
    }
    ASSERT_EQ(log.size(), expected.size());
    EXPECT_TRUE(log == expected);
    EXPECT_EQ(std::vector<std::string>(log), expected);
    EXPECT_EQ(log[1], "Call1(1,0.5,false)");
    EXPECT_EQ(std::count(log.begin(), log.end(), "Call1(1,0.5,false)"), 1);
    EXPECT_NE(std::find(log.begin(), log.end(), std::string("Call2(2,1,true)")), log.end());

    CallLog copy = log;
    log.ReplaceLast("Replaced()");
    expected.back() = "Replaced()";
    EXPECT_TRUE(log == expected);
    EXPECT_EQ(log.back(), "Replaced()");
    EXPECT_NE(copy.back(), "Replaced()");
    EXPECT_EQ(copy.size(), log.size());

    CallLog moved = std::move(copy);
    log.clear();
    EXPECT_TRUE(log.empty());
    for (int i = 0; i < 2000; ++i) log.Append("After({})", i);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(log[static_cast<size_t>(i)], "After(" + std::to_string(i) + ")");
    // The moved copy still reads its own lines, written before the original was cleared.
    EXPECT_EQ(moved[1], "Call1(1,0.5,false)");
    EXPECT_EQ(moved.size(), expected.size());
    // The log moved from starts empty and writes into none of the blocks it gave up.
    const std::vector<std::string> movedLines = moved;
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move)
    copy.clear();
    for (int i = 0; i < 600; ++i) copy.Append("Reused({})", i);
    EXPECT_EQ(copy.back(), "Reused(599)");
    EXPECT_TRUE(moved == movedLines);
    CallLog assigned;
    assigned.push_back("Before()");
    assigned = std::move(moved);
    for (int i = 0; i < 600; ++i) moved.Append("Again({})", i);  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(assigned == movedLines);

    // A line converts to a string wherever a reader takes one.
    const std::string first = log.front();
    EXPECT_EQ(first, "After(0)");
    const auto takesString = [](const std::string& s) { return s.size(); };
    EXPECT_EQ(takesString(log[10]), std::string_view("After(10)").size());
}

}  // namespace
