#pragma once
// What the room's events ask of the battle screen (InGameUIManager). Given by the battle's UI
// through the world.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/loop/Task.h"
#include "engine/math/Vector.h"
#include "net/ports/BattleIds.h"
#include "net/ports/CardSkillInfoPorts.h"

namespace Ovani::Network::Ports {

class IBattleUI {
public:
    virtual ~IBattleUI() = default;
    virtual void CreatePopupStamp(int32_t stampId) = 0;
    virtual void CreateDamageNum(const Engine::Vector3& worldPosition, int32_t point, InGameDamageCondition condition) = 0;
    virtual void ShowTurnInfo(bool isRedisplay) = 0;
    virtual void HideTurnInfo() = 0;
    virtual void SetVisibleEnemySkillInfo(bool visible) = 0;
    virtual void GaugeJudgeTeamSkillGauge(TimingJudge judge, float cursorPos, int32_t playerIndex) = 0;
    virtual void SetSwitchButtonState(bool isGo) = 0;

    // --- the director and the balls
    // Prepares the battle screen; the director awaits it once while it loads.
    virtual Engine::Task<void> Initialize() = 0;
    virtual void SetVisibleMainUI(bool visible) = 0;
    virtual void SetWaveCount(int32_t current, int32_t max) = 0;
    virtual void HideSpecialShotCardGauge() = 0;
    // The special-shot gauge shows this charge of its maximum (with its full effect when full).
    virtual void UpdateSpecialShotGaugeUI(int32_t /*chargeNumber*/, int32_t /*chargeMaxNumber*/, bool /*isMax*/) {}
    // The union vorch button's gauge shows this charge of its capacity.
    virtual void UpdateAssistUI(int32_t /*chargeNumber*/, int32_t /*chargeMaxNumber*/) {}
    virtual void HideTransition() = 0;
    virtual void SetInteractablePlayButtonUI(bool interactable) = 0;
    // The ball-time gauge near the ball (seconds left and the border from which it shows).
    virtual void ShowBallTimeGauge(const Engine::Vector3& worldPosition, float currentBallTime, float borderBallTime) = 0;
    virtual void HideBallTimeGauge() = 0;
    // The ball time shown on the current card.
    virtual void SetCurrentPositionBallTime(int32_t time) = 0;
    // The special-shot mark on the current card: on while its special shot is set up, off when
    // the turn's ball has ended.
    virtual void SetCurrentPositionSpecialShotCardIcon(bool visible) = 0;
    // The mark on the current card that a skill can be used from where the ball is (hidden for
    // the enemies' turn), and the parts of the screen that belong to the game camera.
    virtual void SetVisibleCurrentPositionDispEnableSkill(bool /*visible*/) {}
    virtual void SetVisibleForGameCameraUI(bool /*visible*/) {}
    // The card whose turn it is (the player list marks it).
    virtual void SetCurrentCardIndex(int32_t /*cardIndex*/) {}
    // The skill information of a picked-up skill panel, shown while its pickup holds the battle:
    // the card, its skill level and its player skills. A screen without it shows nothing.
    virtual void ShowSkillInfo(uint32_t /*cardID*/, uint32_t /*skillLevel*/, const std::vector<PlayerSkillShow>& /*playerSkills*/) {}
    virtual void HideSkillInfo() {}

    // --- defeat, continue and game over. A screen without them shows nothing and never answers.
    virtual void ShowYouLose() {}
    virtual void HideYouLose() {}
    virtual bool IsPlayingYouLose() { return false; }
    // The continue question; `onAnswer` gets the player's (or the host's) answer once.
    virtual void ShowContinueSolo(std::function<void(bool)> onAnswer) { (void)onAnswer; }
    virtual void ShowContinueMulti(std::function<void(bool)> onAnswer) { (void)onAnswer; }
    // What a room member who does not answer sees meanwhile.
    virtual void ShowContinueWait() {}
    virtual void HideContinueWait() {}
    virtual void ShowGameOver() {}
    virtual void HideGameOver() {}
    virtual bool IsPlayingGameOver() { return false; }
    // The text-less transition over the screen: started, faded in (the screen is covered), still
    // playing.
    virtual void StartTransition() {}
    virtual bool IsTransitionFadedIn() { return true; }
    virtual bool IsPlayingTransition() { return false; }
    // The result of a finished battle.
    virtual void ShowResult() {}

    // --- the turn's result at the player change: the clear time so far (ms), the turn order's
    // current card, the turn's best combo and its damage total; and the deck HP a cleared wave
    // healed (its most, before, after, and the alert and warning rates in %).
    virtual void ShowPlayerChangeResult(int32_t /*totalTimeMs*/, int32_t /*cardIndex*/, uint32_t /*comboCountMax*/,
                                        uint32_t /*totalHitDamage*/) {}
    virtual void HidePlayerChangeResult() {}
    virtual void ShowWaveClearBonus(int32_t /*deckHpMax*/, int32_t /*before*/, int32_t /*after*/, int32_t /*alertRate*/,
                                    int32_t /*warningRate*/) {}

    // --- the union vorch's timing gauge: begun once the union ball has risen, each member stops
    // it once (the judge event carries every stop to every client); the count of stops so far,
    // whether every member has stopped, the scores (one per member in play order, 50..100); hidden
    // after the cut-in. A screen without it is complete at once and scores nothing.
    virtual void BeginPerformanceTeamSkillGauge() {}
    virtual void HideTeamSkillGauge() {}
    virtual int32_t InputtedCountTeamSkillGauge() { return 0; }
    virtual bool IsCompleteTeamSkillGauge() { return true; }
    // Read where the screen keeps them: the show reads them once, and a copy would be its only
    // allocation.
    virtual const std::vector<int32_t>& TeamSkillScores() const {
        static const std::vector<int32_t> none;
        return none;
    }
    // The special move's cut-in of the turn's player and battle card, and whether it has ended.
    virtual void PlaySpecialMoveCutin(int32_t /*playerTurnIndex*/, int32_t /*cardIndex*/) {}
    virtual bool IsFinishSpecialMove() { return true; }
    // The return shot's cut-in of the turn's player, and whether it still plays.
    virtual void BeginBulletTimeCutIn(int32_t /*playerTurnIndex*/) {}
    virtual bool IsPlayingBulletCutIn() { return false; }
};

}  // namespace Ovani::Network::Ports
