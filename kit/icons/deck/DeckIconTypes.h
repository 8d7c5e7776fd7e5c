/*
 * Defines the vocabulary the deck icon code shares: part flags that combine into a mask, template
 * slots that identify load paths, and usages that select a set of parts. Flags and slots are
 * numbered separately, and DeckIconUtil::SlotOfBit links them.
 */
#pragma once
// The deck icon's part kinds (one bit each) and template slots, and its two usages.
#include <cstdint>
#include <string_view>

namespace Ovani {

enum class DeckIconPartsTemplateFlag : uint32_t {
    None = 0,
    Param_BonusNumber = 1u << 0,
    Param_Grade = 1u << 1,
    Param_Lv = 1u << 2,
    Param_Rarity = 1u << 3,
    Param_SkillLv = 1u << 4,
    Param_Status = 1u << 5,
    Tag_Rental = 1u << 6,
    Param_BallTime = 1u << 7,
    Param_EventBonus = 1u << 8,
};
// A scoped enum has no built-in |, and being constexpr lets combined masks such as
// DeckDefaultIconParts be formed at compile time.
constexpr DeckIconPartsTemplateFlag operator|(DeckIconPartsTemplateFlag a, DeckIconPartsTemplateFlag b) {
    return static_cast<DeckIconPartsTemplateFlag>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr uint32_t ToMask(DeckIconPartsTemplateFlag f) { return static_cast<uint32_t>(f); }
// One more than the highest bit, 8. It sizes the slot and builder tables, so raising it without
// new entries there leaves a null builder and the slot IconBase for the added bit.
constexpr int kDeckIconPartBits = 9;

enum class DeckIconPartsTemplateID : int {
    IconBase = 0, Param_BonusNumber, Param_EventBonus, Param_Grade, Param_Lv, Param_Rarity, Param_SkillLv,
    Param_Status, Param_BallTime, Tag_Rental,
    // Must stay last: its value, 10, is the number of rows the load path table is checked against.
    Count,
};

enum class DeckIconType : int { OutGameDeckForm = 0, OutGameStartCheckDeck = 1, Count };

// A usage's part kinds; deck icons keep their template's size.
class DeckIconSetting {
public:
    // Explicit, so a bare flag doesn't silently turn into a setting.
    constexpr explicit DeckIconSetting(DeckIconPartsTemplateFlag partsFlag) : partsFlag_(partsFlag) {}
    constexpr DeckIconPartsTemplateFlag PartsFlag() const { return partsFlag_; }

private:
    DeckIconPartsTemplateFlag partsFlag_;
};

struct DeckIconUtil {
    // Every part but the rental tag: 447.
    static constexpr DeckIconPartsTemplateFlag DeckDefaultIconParts =
        DeckIconPartsTemplateFlag::Param_BonusNumber | DeckIconPartsTemplateFlag::Param_Grade |
        DeckIconPartsTemplateFlag::Param_Lv | DeckIconPartsTemplateFlag::Param_Rarity |
        DeckIconPartsTemplateFlag::Param_SkillLv | DeckIconPartsTemplateFlag::Param_Status |
        DeckIconPartsTemplateFlag::Param_BallTime | DeckIconPartsTemplateFlag::Param_EventBonus;

    static const DeckIconSetting& Setting(DeckIconType type);
    static std::string_view PartsLoadPath(DeckIconPartsTemplateID slot);
    static DeckIconPartsTemplateID SlotOfBit(int bit);
};

}  // namespace Ovani
