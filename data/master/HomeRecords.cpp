// The codecs of the home master records, instantiated here only.
#include "data/master/HomeRecords.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/core/Debug.h"

namespace Ovani::Master {

namespace {

// Parses the whole text as a decimal integer of type T, or logs and gives nothing.
template <class T>
std::optional<T> ParseWhole(const CommonConstant& c) {
    std::string_view text = c.Value;
    auto space = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return value;
    Engine::Debug::LogError("[Master] CommonConstant の値が整数ではありません name: " + c.Name + " value: " + c.Value);
    return std::nullopt;
}

}  // namespace

int32_t CommonConstant::GetInt() const { return ParseWhole<int32_t>(*this).value_or(0); }
uint32_t CommonConstant::GetUnsingedInt() const { return ParseWhole<uint32_t>(*this).value_or(0); }

OVANI_PACKABLE_DEFINE(CommonConstant)
OVANI_PACKABLE_DEFINE(PlayerRank)
OVANI_PACKABLE_DEFINE(ProfileTitle)
OVANI_PACKABLE_DEFINE(Mission)
OVANI_PACKABLE_DEFINE(LoginBonus)
OVANI_PACKABLE_DEFINE(LoginBonusItem)
OVANI_PACKABLE_DEFINE(StaminaRecoveryItem)

}  // namespace Ovani::Master
