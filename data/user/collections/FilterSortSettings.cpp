/*
 * Gives the sort buttons their captions, using the sort number as an index into one table per
 * list. Each table must keep the order of its list's sort enum: number 10 is 入手順 for cards, スキルLv
 * for rentals and ログイン for friends.
 */
#include "data/user/collections/FilterSortSettings.h"

#include <array>

namespace Ovani::Utility {

namespace {

// N comes from the table, so the range check follows its length. The views point at string
// literals and stay valid after the call.
template <size_t N>
std::string_view Caption(const std::array<std::string_view, N>& captions, int32_t type) {
    if (type < 0 || static_cast<size_t>(type) >= N) return {};
    return captions[static_cast<size_t>(type)];
}

}  // namespace

std::string_view CardSortCaption(int32_t type) {
    static constexpr std::array<std::string_view, 13> captions = {
        "アビリティ", "レベル", "HP", "AT", "ATK", "ボーナス率", "属性", "レアリティ", "グレード", "作品名", "入手順", "イベント", "スキルLv"};
    return Caption(captions, type);
}

std::string_view CharmSortCaption(int32_t type) {
    static constexpr std::array<std::string_view, 4> captions = {"レアリティ", "グレード", "効果", "入手順"};
    return Caption(captions, type);
}

std::string_view RentalSortCaption(int32_t type) {
    static constexpr std::array<std::string_view, 11> captions = {
        "アビリティ", "レベル", "HP", "AT", "ATK", "ボーナス率", "属性", "レアリティ", "グレード", "作品名", "スキルLv"};
    return Caption(captions, type);
}

std::string_view FriendSortCaption(int32_t type) {
    static constexpr std::array<std::string_view, 13> captions = {
        "アビリティ", "レベル", "HP", "AT", "ATK", "ボーナス率", "属性", "レアリティ", "グレード", "作品名", "ログイン", "ランク", "スキルLv"};
    return Caption(captions, type);
}

}  // namespace Ovani::Utility
