#pragma once
// The stage's player-change events until the stage field is built: each plays for a set number
// of polls, and every request (the players' light and models and the enemies' markers too) is
// recorded as a line "Name(args)". The stage's event plays its touch sound once per start when its
// animation reaches `touchSeTime` seconds (of the frame clock), so an event shorter than that
// plays none.
#include <functional>
#include <string>
#include <vector>

#include "battle/ports/PlayerChangePorts.h"
#include "battle/standin/CallLog.h"
#include "engine/core/Object.h"

namespace Ovani::Battle {

class PlayerChangeEventStandIn final : public BattlePorts::IPlayerChangeEvent, public BattlePorts::IPlayerChangePresentation {
public:
    CallLog calls;
    int eventFrames = 4;
    bool backgroundVisible = true;

    void StartPlayerChangeEvent(bool singlePlayer, bool afterContinue) override;
    bool IsPlayerChangeEventFinished() override;
    void SetPlayerChangeTouchSE(bool isNotTouch) override { isNotTouchSe = isNotTouch; }
    bool isNotTouchSe = false;
    float touchSeTime = 1.4f;
    void EndPlayerChangeEvent() override;
    void SetVisibleStageBackground(bool visible) override;
    // The change scene's two stands on the stage (the leaving character's, the arriving one's).
    Engine::Ref<Engine::Transform> previousStand, nextStand;
    const Engine::Transform* PlayerChangeStand(bool next) const override { return next ? nextStand.get() : previousStand.get(); }
    bool targetMarkersVisible = true;
    // Who shows or hides the enemies' markers (the enemy manager of the battle).
    std::function<void(bool visible)> onEnemyTargetMarkers;
    void SetPlayersChangeEventLight(bool singlePlayer) override;
    void SetPlayersLowModel() override;
    void SetVisibleEnemyTargetMarkers(bool visible) override;

private:
    bool started_ = false;
    bool singlePlayer_ = false;
    bool touchSePlayed_ = false;
    float elapsed_ = 0.0f;
    int left_ = 0;
};

}  // namespace Ovani::Battle
