/*
 * Filters names in two ways: a check on each typed UTF-16 unit, and a pass over UTF-8 text that
 * strips the characters of one fixed table. The typed check refuses surrogates only, so the
 * table's symbols pass it.
 */
#include "app/ui/CharacterUtility.h"

#include <algorithm>

namespace Ovani::Ui {

namespace {
constexpr char kInvalid[] = {' ',  '!', '"', '#', '$', '%', '&', '\'', '(', ')', '-', '=', '^', '~', '\\', '|',
                             '[',  '{', '@', '`', ']', '}', ':', '*',  ';', '+', '/', '?', '.', '>', ',',  '<'};
static_assert(sizeof(kInvalid) == 32);
}  // namespace

char16_t CharacterUtility::ValidateInput(std::u16string_view /*text*/, int /*charIndex*/, char16_t addedChar) {
    // 0xD83D, a high surrogate, gives 0, while 0x3042 comes back unchanged.
    return addedChar >= 0xD800 && addedChar <= 0xDFFF ? char16_t{0} : addedChar;
}

// The array has no terminating zero, so the view has to carry its length.
std::string_view CharacterUtility::InvalidCharacters() { return {kInvalid, sizeof(kInvalid)}; }

void CharacterUtility::RemoveInvalidCharacter(std::string& text) {
    const std::string_view invalid = InvalidCharacters();
    text.erase(std::remove_if(text.begin(), text.end(), [&](char c) { return invalid.find(c) != std::string_view::npos; }),
               text.end());
}

}  // namespace Ovani::Ui
