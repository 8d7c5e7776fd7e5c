/*
 * Checks a wrapper that holds a GUID as optional text. Building it from an Engine::Guid stores
 * lowercase text, while text passed in directly keeps its spelling until ToString or a conversion
 * back to Engine::Guid normalises it. Equality and CompareTo therefore look at spelling, not at
 * the GUID meant.
 */
#include "framework/utility/SerializeGuid.h"

#include <gtest/gtest.h>

#include <unordered_set>

using Framework::Utility::SerializeGuid;

namespace {

TEST(SerializeGuid, RoundTripsAGuidThroughItsText) {
    const Engine::Guid guid("0F8FAD5B-D9CB-469F-A165-70867728950E");
    const SerializeGuid held = guid;
    ASSERT_TRUE(held.Value.has_value());
    // The GUID came from an uppercase literal, so lowercase here shows that the text is written
    // from the Guid value.
    EXPECT_EQ(*held.Value, "0f8fad5b-d9cb-469f-a165-70867728950e");
    const Engine::Guid back = held;
    EXPECT_EQ(back, guid);
}

TEST(SerializeGuid, EqualityIsOnTheTextAsStored) {
    const SerializeGuid lower("0f8fad5b-d9cb-469f-a165-70867728950e");
    const SerializeGuid upper("0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_FALSE(lower.Equals(upper));
    EXPECT_EQ(lower.CompareTo(upper), 1);
    EXPECT_EQ(upper.CompareTo(lower), 1);  // never negative: an equality test
    EXPECT_EQ(lower.CompareTo(SerializeGuid("0f8fad5b-d9cb-469f-a165-70867728950e")), 0);
    EXPECT_EQ(static_cast<Engine::Guid>(lower), static_cast<Engine::Guid>(upper));
    // ToString normalises.
    EXPECT_EQ(upper.ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(SerializeGuid("{0F8FAD5B-D9CB-469F-A165-70867728950E}").ToString(),
              "0f8fad5b-d9cb-469f-a165-70867728950e");

    // Of the three entries only the repeated lower is dropped, which leaves two keys for one GUID.
    std::unordered_set<SerializeGuid> set{lower, upper, lower};
    EXPECT_EQ(set.size(), 2u);
}

TEST(SerializeGuid, AbsentAndMalformedTexts) {
    const SerializeGuid absent;
    EXPECT_EQ(absent.ToString(), "");
    EXPECT_EQ(absent.GetHashCode(), 0u);
    EXPECT_TRUE(absent.Equals(SerializeGuid()));
    // Absent text prints as empty but has no GUID to give, so the conversion throws.
    EXPECT_ANY_THROW((void)static_cast<Engine::Guid>(absent));
    EXPECT_ANY_THROW((void)SerializeGuid("not a guid").ToString());
    EXPECT_ANY_THROW((void)static_cast<Engine::Guid>(SerializeGuid("0f8fad5b")));

    EXPECT_EQ(absent.CompareTo(nullptr), 1);
    const SerializeGuid* none = nullptr;
    EXPECT_EQ(absent.CompareTo(none), 1);
    try {
        (void)absent.CompareTo(42);
        FAIL() << "an unrelated type compared";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Must be SerializableGuid");
    }
}

}  // namespace
