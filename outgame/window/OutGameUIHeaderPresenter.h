#pragma once
// The header bar: loads its view, keeps it current from the user data's change callbacks, and
// opens the menu dialog, the profile, the menu's screens and the stamina recovery dialog, each
// made on its first use and kept for the header's life. While a room lobby holds the room lock,
// the profile and menu buttons first ask whether to leave the room.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/Reactive.h"
#include "outgame/ports/OutGameUIPorts.h"
#include "outgame/window/OutGameUILazyWindow.h"
#include "outgame/window/OutGameUIRoomLeaveQuestion.h"

namespace Ovani::OutGame {

class OutGameUIBaseWindowPresenter;
class OutGameUIHeaderView;

class OutGameUIHeaderPresenter final : public IOutGameHeaderPresenter {
public:
    OutGameUIHeaderPresenter();
    ~OutGameUIHeaderPresenter() override;

    Engine::Task<void> LoadView(Engine::SceneObject* root) override;
    void Dispose() override;
    void AddLock(OutGameUIHeaderFooterLockFlag flag) override;
    void RemoveLock(OutGameUIHeaderFooterLockFlag flag) override;
    void SetInteractiveHeader(bool isInteractable) override;
    void SetMenuButtonActive(bool isActive) override;
    void SetProfileButtonActive(bool isActive) override;

    OutGameUIHeaderView* headerView() const { return headerView_.get(); }
    OutGameUIHeaderFooterLockFlag lockFlag() const { return lockFlag_; }
    bool isDisplayAllStaminaRecover() const { return isDisplayAllStaminaRecover_; }
    // The windows made so far (null until their first use).
    OutGameUIBaseWindowPresenter* menuDialog() const { return menu_.Peek(); }
    OutGameUIBaseWindowPresenter* profile() const { return profile_.Peek(); }
    OutGameUIRoomLeaveQuestion& roomLeaveQuestion() { return roomLeave_; }

    // Progress through the current rank, from the exp at which it begins (none: the master lacks
    // the rank, an empty gauge). At the highest rank the next rank's exp is the rank's own: there
    // is nothing left to fill, a full gauge. Never a division by zero.
    static float RankRatio(std::optional<uint64_t> rankStartExp, uint64_t userExp, uint64_t nextRankUpUserExp);

private:
    using Window = OutGameUILazyWindow<OutGameUIBaseWindowPresenter>;

    Engine::Task<void> OnClickHeaderProfile();
    Engine::Task<void> OnClickMenu();
    Engine::Task<void> ShowMenu();
    Engine::Task<void> ShowProfile();
    // A menu entry: the day check, the menu hidden at once, then the entry's window.
    Engine::Task<void> OnClickMenuEntry(Window* slot, const char* screen);
    Engine::Task<void> OnClickMenuProfile();
    Engine::Task<void> OnClickRecoveryStamina();
    // OK leaves the room for Home and then runs the continuation; Cancel keeps the room.
    Engine::Task<void> AskLeaveRoom(std::function<Engine::Task<void>()> continuation);
    Engine::Task<void> OnRoomLeaveOk(std::function<Engine::Task<void>()> continuation);

    void OnChangeUserAccount();
    void OnChangeUserItem();
    void OnChangeCurrentStamina(uint32_t stamina);
    void OnChangeAllStaminaRecoverTimeSpan(std::chrono::seconds timeSpan);
    void OnChangeNextStaminaRecoverTimeSpan(std::chrono::seconds timeSpan);
    void OnChangeDisplayStaminaInfo();
    void ShowStaminaGauge(uint32_t stamina);
    void UnregisterCallbacks();

    Engine::Ref<OutGameUIHeaderView> headerView_;
    Window menu_, profile_, item_, material_, friend_, otherMenu_, option_, staminaRecovery_;
    OutGameUIHeaderFooterLockFlag lockFlag_ = OutGameUIHeaderFooterLockFlag::None;
    OutGameUIRoomLeaveQuestion roomLeave_;
    std::vector<Engine::Disposable> disposables_;
    bool isFullStamina_ = false;
    bool isDisplayAllStaminaRecover_ = false;
    bool callbacksRegistered_ = false;
    // Whether the handlers may still touch this header: a handler resumed after Dispose stops.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Ovani::OutGame
