#include "battle/standin/StageEventStandIn.h"

namespace Ovani::Battle {

namespace {
const char* B(bool v) { return v ? "true" : "false"; }
}  // namespace

void PlayerChangeEventStandIn::StartPlayerChangeEvent(bool singlePlayer, bool afterContinue) {
    calls.push_back(std::string("StartPlayerChangeEvent(") + B(singlePlayer) + "," + B(afterContinue) + ")");
    started_ = true;
    left_ = eventFrames;
}

void PlayerChangeEventStandIn::EndPlayerChangeEvent() {
    calls.push_back("EndPlayerChangeEvent()");
    started_ = false;
}

void PlayerChangeEventStandIn::SetVisibleStageBackground(bool visible) {
    calls.push_back(std::string("SetVisibleStageBackground(") + B(visible) + ")");
    backgroundVisible = visible;
}

void PlayerChangeEventStandIn::SetPlayersChangeEventLight(bool singlePlayer) {
    calls.push_back(std::string("SetPlayersChangeEventLight(") + B(singlePlayer) + ")");
}

void PlayerChangeEventStandIn::SetVisibleEnemyTargetMarkers(bool visible) {
    calls.push_back(std::string("SetVisibleEnemyTargetMarkers(") + B(visible) + ")");
    targetMarkersVisible = visible;
    if (onEnemyTargetMarkers) onEnemyTargetMarkers(visible);
}

}  // namespace Ovani::Battle
