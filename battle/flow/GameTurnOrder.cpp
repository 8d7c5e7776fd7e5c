#include "battle/flow/GameTurnOrder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battle/flow/FlowRules.h"
#include "engine/core/Debug.h"
#include "engine/core/LogFormat.h"
#include "engine/core/World.h"
#include "net/ports/BattlePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

void GameTurnOrder::Advance(int32_t& player, int32_t& card, uint32_t& turn, int32_t playerCharacters) {
    // Wraps at the number of player characters, while the card runs through all four: with three
    // characters the fourth card is still played, and the owner of the fourth order slot does not
    // get the turn. Kept so: the order slots and the cards are assigned to match.
    if (++player >= playerCharacters) player = 0;
    if (++card >= kCardCount) card = 0;
    ++turn;
}

void GameTurnOrder::IncTurnIndex() {
    host_.ResetSS();
    Advance(playerTurnIndex, cardIndex, turnIndex, host_.PlayerCharacterCount());
    Engine::LogFormatted("** IncTurnIndex playerTurnIndex: {0} isMyTurn: {1}", playerTurnIndex,
                         AppNetworkManager::Of(world_).IsMyTurn());
    host_.SetCurrentCardIndex(cardIndex);
}

int32_t GameTurnOrder::RemainingTurns(int32_t turn, int32_t roomPlayers, const std::vector<std::string>& orderUserIds,
                                      const std::string& self) {
    for (int32_t i = 0; i < roomPlayers; ++i) {
        const size_t slot = static_cast<size_t>((turn + i) % kCardCount);
        if (slot < orderUserIds.size() && orderUserIds[slot] == self) return i;
    }
    return roomPlayers;
}

int32_t GameTurnOrder::GetRemainingMyTurn() const {
    auto& room = AppNetworkManager::Of(world_);
    if (!room.IsMultiplay()) return 0;
    std::vector<std::string> ids;
    if (auto* order = world_.Find<Network::Ports::IBattleOrder>()) {
        for (const auto& p : order->OrderList()) ids.push_back(p.UserId);
    }
    return RemainingTurns(playerTurnIndex, static_cast<int32_t>(room.Players().size()), ids, room.selfPlayer().UserId);
}

void GameTurnOrder::CheckNextTurn(const Engine::Vector3& lastPosition) {
    itemLastPosition = lastPosition;
    isCheckNextTurn = true;
    TurnOverEvent();
}

void GameTurnOrder::TurnOverEvent() {
    if (isTurnOverEventDone_) return;
    isTurnOverEventDone_ = true;
    host_.OnTurnEndEvent();
    host_.PlayTurnOverSound();
}

void GameTurnOrder::BeginTurnBall() {
    isBallFinishHandled_ = false;
    isCheckNextTurnSent_ = false;
    isTurnOverEventDone_ = false;
    // The ball served again after a union vorch is the turn's ball anew: the end of the ball the
    // strike took away must not keep this one's life running out from ending it.
    isDecRemainingTurn = false;
}

void GameTurnOrder::UpdateBall() {
    const auto ball = host_.CurrentBall();
    if (!ball) return;
    if (ball->life < 1) host_.BuzzerBeater();
    if (ball->life <= 299) isLastminute = true;
    if (!ball->isFinished) return;
    // The finish hooks run once per turn ball, even while the end is held back for frames.
    if (host_.DeckHp() > 0 && !isBallFinishHandled_) {
        isBallFinishHandled_ = true;
        host_.OnBallFinishEvent();
        TurnOverEvent();
        host_.RemoveAllSkillItems();
    }
    if (!isCheckNextTurn && !isCheckNextTurnSent_ && !host_.IsBallEndHeldBack()) {
        isCheckNextTurnSent_ = true;
        AppNetworkManager::Of(world_).CheckNextTurn(ball->position);
        if (host_.isTutorialPlay()) host_.SetUpdateWaveIndex();
    }
}

void GameTurnOrder::UpdateWaveTurn() {
    if (isDecRemainingTurn) return;
    const auto ball = host_.CurrentBall();
    if (!ball) return;
    if (ball->life < 1) {
        host_.BuzzerBeater();
        host_.MarkBuzzerBeater();
    }
    if (!ball->isFinished) return;
    if (host_.DeckHp() < 1) {
        isTurnover = true;
        AppNetworkManager::Of(world_).Turnover();
        remainingTurnBefore = 0;
    }
    isDecRemainingTurn = true;
}

void GameTurnOrder::SetWaveTurn() {
    remainingTurn = remainingTurnBefore;
    auto& room = AppNetworkManager::Of(world_);
    if (room.IsHost()) room.WaveTurn(remainingTurn);
    host_.StopWarning();
    isTurnover = false;
    isDecRemainingTurn = false;
}

int32_t GameTurnOrder::DecWaveRemainingTurn(int32_t dec) {
    remainingTurn = std::max(0, remainingTurn - dec);
    return remainingTurn;
}

void GameTurnOrder::CheckWaveRemainingTurn() {
    if (host_.DeckHp() > 0) return;
    isTurnover = true;
    AppNetworkManager::Of(world_).Turnover();
    remainingTurnBefore = 0;
}

void GameTurnOrder::UpdateWaveClock(float deltaTime, double timeRate, bool isPlay) {
    if (!IsClearTimerCountUp || !(isPlay || IsTimeCount)) return;
    // The fractions of a millisecond are carried, so the reported clear time loses nothing to a
    // truncation per frame.
    const double ms = static_cast<double>(deltaTime) * 1000.0 * timeRate + waveClearTimerRemainder_;
    const double whole = std::trunc(ms);
    waveClearTimerRemainder_ = ms - whole;
    waveClearTimer = static_cast<int32_t>(std::min<int64_t>(waveClearTimer + static_cast<int64_t>(whole), limitTime));
}

void GameTurnOrder::SetWaveTime() {
    auto& room = AppNetworkManager::Of(world_);
    if (room.IsMyTurn()) room.WaveTime(waveClearTimer);
    host_.StopWarning();
}

void GameTurnOrder::MoveWaveTimeToStage() {
    const FlowRules::ClearTimers timers = FlowRules::AddWaveToStage(waveClearTimer, stageClearTimer, limitTime);
    waveClearTimer = timers.waveClearTimer;
    stageClearTimer = timers.stageClearTimer;
}

}  // namespace Ovani
