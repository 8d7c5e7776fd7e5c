#pragma once
// The filter of the name fields (the new player's name, the name edit screen): names are shown
// to other players in rooms and on rankings, so characters that cannot be drawn or that the name
// check refuses are kept out as they are typed and stripped before a name is sent.
#include <string>
#include <string_view>

namespace Ovani::Ui {

class CharacterUtility {
public:
    // The input field's validator: the added UTF-16 code unit, or 0 to refuse it when it is half
    // of a surrogate pair (characters outside the Basic Multilingual Plane, emoji among them).
    static char16_t ValidateInput(std::u16string_view text, int charIndex, char16_t addedChar);
    // Removes the space and the 31 ASCII symbols that names may not hold. The text is UTF-8;
    // only single-byte characters are ever removed, so the rest stays whole.
    static void RemoveInvalidCharacter(std::string& text);
    static std::string_view InvalidCharacters();
};

}  // namespace Ovani::Ui
