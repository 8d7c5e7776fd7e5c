/*
 * Turns the player's numbers into label text: counts are cut at a cap, timers become clock
 * strings, and labels or images that are not bound are skipped.
 */
#include "outgame/window/OutGameUIHeaderView.h"

#include "engine/text/DateTime.h"
#include "engine/text/Format.h"

namespace Ovani::OutGame {

namespace {
// The label is tested here, so the setters can be called on a header that lacks some of its texts.
void SetText(const Engine::Ref<Engine::Text>& label, std::string text) {
    if (label) label->set_text(std::move(text));
}
}  // namespace

std::string OutGameUIHeaderView::FormatCapped(uint64_t count, uint64_t cap) {
    // Equal to the cap is not over it: with a cap of 9,999,999 the count 9,999,999 shows
    // "9,999,999", and 10,000,000 shows "9,999,999+".
    const bool over = count > cap;
    return Engine::Format("{0:#,0}{1}", over ? cap : count, over ? "+" : "");
}

std::string OutGameUIHeaderView::FormatAllRecover(std::chrono::seconds span) {
    // 90,000 seconds is one day and one hour, so it reads "01:00:00".
    return Engine::TimeSpan::FromSeconds(static_cast<double>(span.count())).ToString("hh\\:mm\\:ss");
}

std::string OutGameUIHeaderView::FormatNextRecover(std::chrono::seconds span) {
    return Engine::TimeSpan::FromSeconds(static_cast<double>(span.count())).ToString("mm\\:ss");
}

void OutGameUIHeaderView::SetPlayerName(const std::string& setPlayerName) { SetText(playerName, setPlayerName); }

void OutGameUIHeaderView::SetCoin(uint64_t count) { SetText(coinNumText, FormatCapped(count, kCoinCap)); }

void OutGameUIHeaderView::SetCrystal(uint64_t count) { SetText(crystalNumText, FormatCapped(count, kCrystalCap)); }

void OutGameUIHeaderView::SetStamina(uint32_t viewStamina) {
    SetText(currentStaminaText, FormatCapped(viewStamina, kStaminaCap));
}

void OutGameUIHeaderView::SetPlayerRank(uint32_t rank, float nextRankRatio, uint64_t nextRankUpUserExp) {
    SetText(rankText, Engine::Format("{0}", rank));
    if (rankGaugeImage) rankGaugeImage->set_fillAmount(nextRankRatio);
    SetText(nextRankUpUserExpText, Engine::Format("{0}", nextRankUpUserExp));
}

}  // namespace Ovani::OutGame
