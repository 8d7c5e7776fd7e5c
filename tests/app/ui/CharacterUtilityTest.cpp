/*
 * Checks two filters for entered text: ValidateInput judges one UTF-16 unit and answers 0 to
 * refuse it, while RemoveInvalidCharacter strips a whole UTF-8 string in place.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ui/CharacterUtility.h"

namespace {

using Ovani::Ui::CharacterUtility;

TEST(CharacterUtilityTest, SurrogateHalvesAreRefusedAndEveryOtherUnitKept) {
    // Both ends of the high range (D800 to DBFF) and of the low range (DC00 to DFFF).
    for (char16_t refused : {u'\xD800', u'\xDBFF', u'\xDC00', u'\xDFFF'}) {
        EXPECT_EQ(CharacterUtility::ValidateInput(u"ab", 2, refused), 0) << static_cast<int>(refused);
    }
    // D7FF and E000 lie just outside the surrogates. A space passes here, although
    // RemoveInvalidCharacter drops it.
    for (char16_t kept : {u'a', u'\x3042', u'\xD7FF', u'\xE000', u'\xFFFD', u' '}) {
        EXPECT_EQ(CharacterUtility::ValidateInput(u"", 0, kept), kept) << static_cast<int>(kept);
    }
}

TEST(CharacterUtilityTest, TheSymbolsAndSpaceGoWhileOtherTextStaysWhole) {
    std::string name = "a b-c";
    CharacterUtility::RemoveInvalidCharacter(name);
    EXPECT_EQ(name, "abc");

    // Every listed character goes; letters, digits, underscores and multi-byte text stay.
    std::string all = std::string(CharacterUtility::InvalidCharacters()) + "Az09_" + "\xE3\x81\x82\xE3\x83\xBC";
    CharacterUtility::RemoveInvalidCharacter(all);
    EXPECT_EQ(all, "Az09_\xE3\x81\x82\xE3\x83\xBC");
    // The whole run of symbols from '!' to '/' is among them.
    for (char c = 0x21; c <= 0x2F; ++c) EXPECT_NE(CharacterUtility::InvalidCharacters().find(c), std::string_view::npos) << c;
}

}  // namespace
