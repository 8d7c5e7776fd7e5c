#include "framework/utility/StringUtils.h"

#include <gtest/gtest.h>

using Framework::Utility::StringUtils;

namespace {

TEST(StringUtils, MakeArgvCases) {
    struct Case {
        const char* line;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"a   b", {"a", "b"}},
        {" a", {"", "a"}},  // a leading space gives an empty first argument
        {"a ", {"a"}},
        {"\"a b\" c", {"a b", "c"}},
        {"\"ab\"cd", {"ab", "cd"}},  // a quoted part directly followed by text starts a new argument
        {"\"\" x", {"", "x"}},
        {"\"open", {"open"}},  // a missing closing quote ends the line
        {"a\\ b c", {"a b", "c"}},
        {"\"say \\\"hi\\\"\"", {"say \"hi\""}},
        {"x\\ny\\rz\\tw", {"x\ny\rz\tw"}},
        {"ab\\", {"ab"}},  // a trailing backslash is dropped
        {"\\q", {"q"}},
        {"日本 語", {"日本", "語"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> argv;
        StringUtils::MakeArgv(argv, c.line);
        EXPECT_EQ(argv, c.args);
    }
}

TEST(StringUtils, MakeArgvAppends) {
    std::vector<std::string> argv{"prog"};
    StringUtils::MakeArgv(argv, "x y");
    EXPECT_EQ(argv, (std::vector<std::string>{"prog", "x", "y"}));
}

TEST(StringUtils, EscapeStringUntilStopsAtTheSeparator) {
    size_t start = 2;
    EXPECT_EQ(StringUtils::EscapeStringUntil("--a\\,b,c", start, ","), "a,b");
    EXPECT_EQ(start, 6u);
    start = 7;
    EXPECT_EQ(StringUtils::EscapeStringUntil("--a\\,b,c", start, ","), "c");
    EXPECT_EQ(start, 8u);
    start = 8;
    EXPECT_EQ(StringUtils::EscapeStringUntil("--a\\,b,c", start, ","), "");
    EXPECT_EQ(start, 8u);
}

}  // namespace
