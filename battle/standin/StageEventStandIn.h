#pragma once
// The stage's player-change events until the stage field is built: each plays for a set number
// of polls, and every request is recorded as a line "Name(args)".
#include <string>
#include <vector>

#include "battle/ports/PlayerChangePorts.h"

namespace Ovani::Battle {

class PlayerChangeEventStandIn final : public BattlePorts::IPlayerChangeEvent {
public:
    std::vector<std::string> calls;
    int eventFrames = 4;
    bool backgroundVisible = true;

    void StartPlayerChangeEvent(bool singlePlayer, bool afterContinue) override;
    bool IsPlayerChangeEventFinished() override { return started_ && --left_ < 0; }
    void EndPlayerChangeEvent() override;
    void SetVisibleStageBackground(bool visible) override;

private:
    bool started_ = false;
    int left_ = 0;
};

}  // namespace Ovani::Battle
