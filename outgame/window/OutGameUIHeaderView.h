#pragma once
// The header bar's view: the player's name, rank with its exp gauge, stamina with its gauge and
// its two recovery timers, coins and crystals, and the profile, menu and stamina recovery
// buttons. It formats the numbers; the presenter says what to show.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "outgame/window/OutGameUICommonButton.h"

namespace Ovani::OutGame {

class OutGameUIHeaderView : public Engine::Component {
public:
    // The object names of what the player taps.
    struct Names {
        static constexpr const char* PlayerInfoDetailButton = "HeaderProfileButton";
        static constexpr const char* MenuButton = "HeaderMenuButton";
        static constexpr const char* StaminaRecoveryButton = "HeaderStaminaRecoveryButton";
        static constexpr const char* StaminaInfo = "HeaderStaminaInfo";
    };
    // The largest counts shown; more shows the cap and "+".
    static constexpr uint64_t kCoinCap = 999'999'999;
    static constexpr uint64_t kCrystalCap = 9'999'999;
    static constexpr uint64_t kStaminaCap = 9'999'999;

    Engine::Ref<Engine::Text> playerName;
    Engine::Ref<Engine::Text> rankText;
    Engine::Ref<Engine::Text> nextRankUpUserExpText;
    Engine::Ref<Engine::Image> rankGaugeImage;
    Engine::Ref<Engine::Text> maxStaminaText;
    Engine::Ref<Engine::Text> currentStaminaText;
    Engine::Ref<Engine::Image> staminaGaugeImage;
    Engine::Ref<Engine::Text> staminaRecoverText;
    Engine::Ref<Engine::Text> allStaminaRecoverText;
    Engine::Ref<Engine::CanvasGroup> staminaRecoverCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> allStaminaRecoverCanvasGroup;
    Engine::Ref<Engine::SceneObject> clickTrigger;
    Engine::Ref<Engine::Text> coinNumText;
    Engine::Ref<Engine::Text> crystalNumText;
    Engine::Ref<OutGameUICommonButton> playerInfoDetailButton;
    Engine::Ref<OutGameUICommonButton> menuButton;
    Engine::Ref<OutGameUICommonButton> staminaRecoveryButton;

    OutGameUICommonButton* PlayerInfoDetailButton() const { return playerInfoDetailButton.get(); }
    OutGameUICommonButton* MenuButton() const { return menuButton.get(); }
    OutGameUICommonButton* StaminaRecoveryButton() const { return staminaRecoveryButton.get(); }
    Engine::Text* MaxStaminaText() const { return maxStaminaText.get(); }
    Engine::Image* StaminaGaugeImage() const { return staminaGaugeImage.get(); }
    Engine::Text* StaminaRecoverText() const { return staminaRecoverText.get(); }
    Engine::Text* AllStaminaRecoverText() const { return allStaminaRecoverText.get(); }
    Engine::CanvasGroup* StaminaRecoverCanvasGroup() const { return staminaRecoverCanvasGroup.get(); }
    Engine::CanvasGroup* AllStaminaRecoverCanvasGroup() const { return allStaminaRecoverCanvasGroup.get(); }
    Engine::SceneObject* ClickTrigger() const { return clickTrigger.get(); }

    void SetPlayerName(const std::string& setPlayerName);
    void SetCoin(uint64_t count);
    void SetCrystal(uint64_t count);
    void SetStamina(uint32_t viewStamina);
    void SetPlayerRank(uint32_t rank, float nextRankRatio, uint64_t nextRankUpUserExp);

    // "{0:#,0}" of the count up to the cap, then "+" past it.
    static std::string FormatCapped(uint64_t count, uint64_t cap);
    // The full-recovery timer: hours of the day, minutes, seconds ("hh\:mm\:ss", days dropped).
    static std::string FormatAllRecover(std::chrono::seconds span);
    // The next-point timer: minutes and seconds ("mm\:ss").
    static std::string FormatNextRecover(std::chrono::seconds span);

    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override { return ctx.Copy(*this); }
    OVANI_REFS(OutGameUIHeaderView, playerName, rankText, nextRankUpUserExpText, rankGaugeImage, maxStaminaText,
               currentStaminaText, staminaGaugeImage, staminaRecoverText, allStaminaRecoverText,
               staminaRecoverCanvasGroup, allStaminaRecoverCanvasGroup, clickTrigger, coinNumText, crystalNumText,
               playerInfoDetailButton, menuButton, staminaRecoveryButton)
};

}  // namespace Ovani::OutGame
