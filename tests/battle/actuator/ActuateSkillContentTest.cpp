// Reading a room's actuation record: the Guids of its text are try-parsed, so a malformed one
// names no caster instead of a wrong one, and a first entry is read only when there is one.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/actuator/ActuateSkillContent.h"

namespace {

using Ovani::ActuateSkillParam;

#define OVANI_GUID_A "e0000001-0000-4000-8000-000000000000"
#define OVANI_GUID_B "e0000002-0000-4000-8000-000000000000"
constexpr const char* kA = OVANI_GUID_A;
constexpr const char* kB = OVANI_GUID_B;

TEST(ActuateSkillContent, GuidTextsAreTryParsedEntryByEntry) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        size_t entries;
        bool caster;
        size_t parsed;
    };
    const std::string both = OVANI_GUID_A "," OVANI_GUID_B;
    const std::string badFirst = "not-a-guid," OVANI_GUID_B;
    const std::string routine = "Thunder," OVANI_GUID_A "," OVANI_GUID_B;
    const Case cases[] = {
        {"none", std::nullopt, 0, false, 0},
        {"one", std::string(kA), 1, true, 1},
        {"two", both, 2, true, 2},
        {"a malformed first", badFirst, 2, false, 1},
        {"a routine name and two Guids", routine, 3, false, 2},
        {"empty", std::string(), 1, false, 0},
        {"a cut Guid", std::string("e0000001-0000-4000-8"), 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActuateSkillParam p;
        p.guidString = c.text;
        EXPECT_EQ(Ovani::GuidTexts(p).size(), c.entries);
        EXPECT_EQ(Ovani::CasterGuid(p).has_value(), c.caster);
        EXPECT_EQ(Ovani::ParsedGuids(p).size(), c.parsed);
        EXPECT_EQ(Ovani::GuidAt(p, 5), std::nullopt);
    }
    ActuateSkillParam p;
    p.guidString = routine;
    EXPECT_EQ(Ovani::GuidAt(p, 0), std::nullopt);  // the routine's name
    EXPECT_EQ(Ovani::GuidAt(p, 1)->ToString(), kA);
    EXPECT_EQ(Ovani::GuidAt(p, 2)->ToString(), kB);
    EXPECT_EQ(Ovani::GuidAt(p, 3), std::nullopt);  // one past the last
}

TEST(ActuateSkillContent, IndexListsAreReadWithinBounds) {
    EXPECT_EQ(Ovani::IndexAt(std::nullopt, 0), std::nullopt);
    EXPECT_EQ(Ovani::IndexAt(std::vector<int32_t>{}, 0), std::nullopt);
    EXPECT_EQ(Ovani::IndexAt(std::vector<int32_t>{4, 7}, 1), 7);
    EXPECT_EQ(Ovani::IndexAt(std::vector<int32_t>{4, 7}, 2), std::nullopt);
}

}  // namespace
