#pragma once
// The turn counters' rules and the turn player's end-of-ball checks: whose turn and which card
// come next, how many turns until the own one, the wave's remaining turns and clocks, and when
// the turn ball's end is reported to the room. The director's turn order works on the director's
// own counters. The counters change only in event handlers
// or at state changes every client runs alike, so every client holds the same values.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace Engine {
class World;
}

namespace Ovani {

class GameTurnOrder {
public:
    // The turn ball as the end-of-ball checks see it.
    struct TurnBall {
        int32_t life = 0;
        bool isFinished = false;
        Engine::Vector3 position;
    };

    class Host {
    public:
        virtual ~Host() = default;
        virtual int32_t PlayerCharacterCount() const = 0;
        virtual bool isTutorialPlay() const = 0;
        virtual int32_t DeckHp() const = 0;
        // Sets the shot back to the normal ball when no special shot is left.
        virtual void ResetSS() = 0;
        virtual void SetCurrentCardIndex(int32_t cardIndex) = 0;
        // The ball manager's current ball, if it controls any.
        virtual std::optional<TurnBall> CurrentBall() const = 0;
        // The play button stops taking presses.
        virtual void BuzzerBeater() = 0;
        // The ball at life 0 as a buzzer beater, dead when outside the stage's range.
        virtual void MarkBuzzerBeater() = 0;
        // The turn-end hooks.
        virtual void OnBallFinishEvent() = 0;
        virtual void OnTurnEndEvent() = 0;
        virtual void PlayTurnOverSound() = 0;
        virtual void RemoveAllSkillItems() = 0;
        // What holds the end of the ball back: bullets that must land, a cleared wave, an enemy
        // active skill at work.
        virtual bool IsBallEndHeldBack() const = 0;
        virtual void SetUpdateWaveIndex() = 0;
        virtual void StopWarning() = 0;
    };

    // The flags of the turn ball's end that the director reads and clears in its own states. A
    // turn order bound to the director works on the director's fields, so each flag has one
    // home; one made without them keeps its own.
    struct SharedFlags {
        bool& isCheckNextTurn;
        bool& isDecRemainingTurn;
        bool& isTurnover;
        int32_t& remainingTurnBefore;
    };

    // The turn counters and the wave clock, likewise: bound to the director's fields, which the
    // room's handlers, the suspend record and the screen read, they have one home.
    struct Counters {
        int32_t& playerTurnIndex;
        int32_t& cardIndex;
        uint32_t& turnIndex;
        int32_t& remainingTurn;
        int32_t& waveClearTimer;
        int32_t& stageClearTimer;
        bool& IsClearTimerCountUp;
        bool& IsTimeCount;
        double& waveClearTimerRemainder;
        int32_t& limitTime;
    };

    GameTurnOrder(Engine::World& world, Host& host)
        : GameTurnOrder(world, host, SharedFlags{own_.checkNextTurn, own_.decRemainingTurn, own_.turnover, own_.remainingTurnBefore},
                        Counters{own_.playerTurnIndex, own_.cardIndex, own_.turnIndex, own_.remainingTurn, own_.waveClearTimer,
                                 own_.stageClearTimer, own_.clearTimerCountUp, own_.timeCount, own_.remainder, own_.limitTime}) {}
    GameTurnOrder(Engine::World& world, Host& host, SharedFlags flags, Counters counters)
        : playerTurnIndex(counters.playerTurnIndex),
          cardIndex(counters.cardIndex),
          turnIndex(counters.turnIndex),
          remainingTurn(counters.remainingTurn),
          remainingTurnBefore(flags.remainingTurnBefore),
          isDecRemainingTurn(flags.isDecRemainingTurn),
          isTurnover(flags.isTurnover),
          isCheckNextTurn(flags.isCheckNextTurn),
          waveClearTimer(counters.waveClearTimer),
          stageClearTimer(counters.stageClearTimer),
          IsClearTimerCountUp(counters.IsClearTimerCountUp),
          IsTimeCount(counters.IsTimeCount),
          limitTime(counters.limitTime),
          waveClearTimerRemainder_(counters.waveClearTimerRemainder),
          world_(world),
          host_(host) {}
    GameTurnOrder(const GameTurnOrder&) = delete;
    GameTurnOrder& operator=(const GameTurnOrder&) = delete;

    void IncTurnIndex();
    // The rule itself, for whoever holds the counters: the player slot wraps at the number of
    // player characters while the card runs through all four.
    static void Advance(int32_t& playerTurnIndex, int32_t& cardIndex, uint32_t& turnIndex, int32_t playerCharacters);
    int32_t GetRemainingMyTurn() const;
    // The pure rule: turns until `self` holds the order slot, among `roomPlayers` players.
    static int32_t RemainingTurns(int32_t playerTurnIndex, int32_t roomPlayers, const std::vector<std::string>& orderUserIds,
                                  const std::string& self);

    // The handler of CheckNextTurn.
    void CheckNextTurn(const Engine::Vector3& lastPosition);
    // The turn-end hooks that sound and notify: once per turn, however often asked.
    void TurnOverEvent();
    // A new turn ball was launched: its end may be handled again.
    void BeginTurnBall();

    void UpdateBall();
    void UpdateWaveTurn();

    void SetWaveTurn();
    void SetWaveRemainingTurn(int32_t turn) { remainingTurn = turn; }
    void AddWaveRemainingTurn(int32_t add) { remainingTurn += add; }
    int32_t DecWaveRemainingTurn(int32_t dec);
    void CheckWaveRemainingTurn();
    int32_t RemainingTurn() const { return remainingTurn; }
    void ClearCheckNextTurn() {
        isCheckNextTurn = false;
        isCheckNextTurnSent_ = false;
    }

    // The wave clock: the frame's milliseconds times the slow-motion rate, capped.
    void UpdateWaveClock(float deltaTime, double timeRate, bool isPlay);
    void SetWaveTime();
    // The wave's time moves to the stage's at a wave result.
    void MoveWaveTimeToStage();

    static constexpr int32_t kCardCount = 4;
    static constexpr int32_t kLimitTime = 5999999;

private:
    // The counters' and flags' home when no director holds them. Declared first, so it is made
    // before the references below are bound to it.
    struct Own {
        bool checkNextTurn = false, decRemainingTurn = false, turnover = false;
        int32_t remainingTurnBefore = 0;
        int32_t playerTurnIndex = 0, cardIndex = 0;
        uint32_t turnIndex = 0;
        int32_t remainingTurn = 0, waveClearTimer = 0, stageClearTimer = 0;
        bool clearTimerCountUp = false, timeCount = false;
        double remainder = 0.0;
        int32_t limitTime = kLimitTime;
    } own_;

public:
    int32_t& playerTurnIndex;
    int32_t& cardIndex;
    uint32_t& turnIndex;
    int32_t& remainingTurn;
    int32_t& remainingTurnBefore;
    bool& isDecRemainingTurn;
    bool& isTurnover;
    bool& isCheckNextTurn;
    Engine::Vector3 itemLastPosition;
    bool isLastminute = false;
    int32_t& waveClearTimer;
    int32_t& stageClearTimer;
    bool& IsClearTimerCountUp;
    bool& IsTimeCount;
    // The wave clock's cap.
    int32_t& limitTime;

private:
    // The wave clock's share of a millisecond not counted yet, carried to the next frame.
    double& waveClearTimerRemainder_;
    Engine::World& world_;
    Host& host_;
    bool isBallFinishHandled_ = false;
    // The end of this ball went out and its handler has not come back yet: sent once.
    bool isCheckNextTurnSent_ = false;
    bool isTurnOverEventDone_ = false;
};

}  // namespace Ovani
