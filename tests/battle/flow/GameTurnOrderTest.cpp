// The turn counters and the end-of-ball checks of the turn player in a solo world, the remaining
// turns until one's own in a room, and the wave's turn and clocks.
#include <gtest/gtest.h>

#include "battle/flow/GameTurnOrder.h"
#include "support/SoloFakeWorld.h"

namespace {

using namespace OvaniTest;
using Ovani::GameTurnOrder;

// Drives GameTurnOrder against a scripted host and a fake solo world that write to one shared log,
// so the tests can check the order of calls across both. A test sets the host's public fields,
// runs the update methods as frames would, and compares the log with the expected list. Ball
// checks read the current ball and the hold from the host, then run the finish hooks and ask the
// game manager for the next turn. The wave's turns and clocks are checked through the public state
// of GameTurnOrder.
class Host final : public GameTurnOrder::Host {
public:
    explicit Host(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    int32_t PlayerCharacterCount() const override { return characters; }
    bool isTutorialPlay() const override { return tutorial; }
    int32_t DeckHp() const override { return deckHp; }
    void ResetSS() override {}
    void SetCurrentCardIndex(int32_t i) override { log_->Add("UI.SetCardIndex({})", i); }
    std::optional<GameTurnOrder::TurnBall> CurrentBall() const override { return ball; }
    void BuzzerBeater() override { log_->Add("BuzzerBeater()"); }
    void MarkBuzzerBeater() override { log_->Add("Ball.BuzzerBeater()"); }
    void OnBallFinishEvent() override { log_->Add("OnBallFinishEvent()"); }
    void OnTurnEndEvent() override { log_->Add("OnTurnEndEvent()"); }
    void PlayTurnOverSound() override { log_->Add("PlaySE(500005)"); }
    void RemoveAllSkillItems() override { log_->Add("RemoveAllSkillItems()"); }
    bool IsBallEndHeldBack() const override { return heldBack; }
    void SetUpdateWaveIndex() override { log_->Add("Wave.SetUpdateWaveIndex()"); }
    void StopWarning() override {}

    // Plain values the tests change between updates; the overrides above read them at call time,
    // so a change counts from the next call.
    int32_t characters = 4, deckHp = 100;
    bool tutorial = false, heldBack = false;
    std::optional<GameTurnOrder::TurnBall> ball;

private:
    std::shared_ptr<CallLog> log_;
};

class TurnOrder : public ::testing::Test, protected SoloFakeWorld {
protected:
    // Taking the calls also empties the log, so each comparison covers only what was logged since
    // the previous one.
    std::vector<std::string> Calls() { return TakeCalls(); }

    // Must stay declared before turn_, which is constructed with it; members are initialised in
    // order of declaration.
    Host host_{battle.log};
    GameTurnOrder turn_{world, host_};
};

TEST_F(TurnOrder, PlayersWrapAtTheCharacterCountWhileCardsRunThroughAllFour) {
    struct Case {
        int32_t characters;
        std::vector<int32_t> players;
    };
    for (const Case& c : {Case{4, {1, 2, 3, 0, 1}}, Case{3, {1, 2, 0, 1, 2}}}) {
        GameTurnOrder turn(world, host_);
        // Set after the turn order is constructed, so the count has to be read at each increment.
        // With 3 characters the fourth step gives player 1 but card 0.
        host_.characters = c.characters;
        std::vector<int32_t> players, cards;
        for (int i = 0; i < 5; ++i) {
            turn.IncTurnIndex();
            players.push_back(turn.playerTurnIndex);
            cards.push_back(turn.cardIndex);
        }
        EXPECT_EQ(players, c.players);
        EXPECT_EQ(cards, (std::vector<int32_t>{1, 2, 3, 0, 1}));
        EXPECT_EQ(turn.turnIndex, 5u);
    }
    // Solo: the own turn is always now.
    EXPECT_EQ(turn_.GetRemainingMyTurn(), 0);
    const std::vector<std::string> order{"a", "b", "me", "c"};
    // "me" sits at index 2, so from turn 3 of 4 the distance wraps: (2 - 3 + 4) % 4 = 3. When the
    // name is outside the first players counted, the result is the player count itself.
    EXPECT_EQ(GameTurnOrder::RemainingTurns(3, 4, order, "me"), 3);
    EXPECT_EQ(GameTurnOrder::RemainingTurns(2, 4, order, "me"), 0);
    EXPECT_EQ(GameTurnOrder::RemainingTurns(0, 2, order, "me"), 2);  // not within the room's players
}

TEST_F(TurnOrder, TheFinishHooksRunOncePerBallWhileItsEndIsHeldBack) {
    // The last-minute flag turns on below 300, not at it: 300 leaves it off and 299 sets it.
    host_.ball = GameTurnOrder::TurnBall{300, false, {0, 0, 2}};
    turn_.UpdateBall();
    EXPECT_FALSE(turn_.isLastminute);
    host_.ball->life = 299;
    turn_.UpdateBall();
    EXPECT_TRUE(turn_.isLastminute);
    EXPECT_TRUE(Calls().empty());

    host_.ball = GameTurnOrder::TurnBall{0, true, {1, 0, 2}};
    host_.heldBack = true;  // bullets still flying
    // Five updates log nine calls: BuzzerBeater() on every update, the four finish hooks on the
    // first alone.
    for (int i = 0; i < 5; ++i) turn_.UpdateBall();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"BuzzerBeater()", "OnBallFinishEvent()", "OnTurnEndEvent()",
                                                 "PlaySE(500005)", "RemoveAllSkillItems()", "BuzzerBeater()",
                                                 "BuzzerBeater()", "BuzzerBeater()", "BuzzerBeater()"}));
    host_.heldBack = false;
    // Once the hold is lifted the request goes out with the ball's own position, and the hooks
    // already run are not repeated.
    turn_.UpdateBall();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"BuzzerBeater()", "GameManager.CheckNextTurn((1,0,2))"}));
    // The handler on this client does not repeat the hooks; the next ball's end runs them again.
    turn_.CheckNextTurn({1, 0, 2});
    turn_.UpdateBall();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"BuzzerBeater()"}));
    // Both resets come before the next ball's end; after them the hooks and the request go out
    // again. The tutorial adds the wave index update after the request.
    turn_.BeginTurnBall();
    turn_.ClearCheckNextTurn();
    host_.tutorial = true;
    turn_.UpdateBall();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"BuzzerBeater()", "OnBallFinishEvent()", "OnTurnEndEvent()", "PlaySE(500005)",
                                                 "RemoveAllSkillItems()", "GameManager.CheckNextTurn((1,0,2))",
                                                 "Wave.SetUpdateWaveIndex()"}));
}

TEST_F(TurnOrder, AnEmptyDeckSkipsTheHooksAndTheWaveTurnSendsTheTurnoverOnce) {
    host_.deckHp = 0;
    host_.ball = GameTurnOrder::TurnBall{500, true, {0, 0, 0}};
    host_.heldBack = true;
    for (int i = 0; i < 3; ++i) {
        turn_.UpdateBall();
        turn_.UpdateWaveTurn();
    }
    // Three rounds of both updates give a single Turnover, and with the deck at 0 neither the
    // hooks nor BuzzerBeater() appear although the ball has ended.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GameManager.Turnover()"}));
    EXPECT_TRUE(turn_.isTurnover);
    EXPECT_TRUE(turn_.isDecRemainingTurn);
    EXPECT_EQ(turn_.remainingTurnBefore, 0);

    turn_.remainingTurn = 3;
    // The count goes 3 - 2 = 1, then 1 - 5 is held at 0 instead of turning negative.
    EXPECT_EQ(turn_.DecWaveRemainingTurn(2), 1);
    EXPECT_EQ(turn_.DecWaveRemainingTurn(5), 0);
    turn_.remainingTurnBefore = 4;
    // Starting the wave's turn copies the stored count of 4 back and clears both flags, so a later
    // turnover can be sent again.
    turn_.SetWaveTurn();
    EXPECT_EQ(turn_.RemainingTurn(), 4);
    EXPECT_FALSE(turn_.isTurnover);
    EXPECT_FALSE(turn_.isDecRemainingTurn);
    turn_.CheckWaveRemainingTurn();
    // The log was last emptied before the countdown, so exactly one more Turnover was sent over
    // all the steps since.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GameManager.Turnover()"}));
}

TEST_F(TurnOrder, TheWaveClockRunsInPlayAndIsCappedAndMovesToTheStageAtAResult) {
    turn_.UpdateWaveClock(0.5f, 1.0f, true);
    EXPECT_EQ(turn_.waveClearTimer, 0);  // not counting yet
    turn_.IsClearTimerCountUp = true;
    turn_.UpdateWaveClock(0.5f, 1.0f, false);
    EXPECT_EQ(turn_.waveClearTimer, 0);  // outside play
    turn_.IsTimeCount = true;            // a meteor ball keeps it running
    // Half a second at speed 0.5 counts as 0.25 s, that is 250 ms.
    turn_.UpdateWaveClock(0.5f, 0.5f, false);
    EXPECT_EQ(turn_.waveClearTimer, 250);
    // Cutting each frame to 33 ms would give 30 * 33 = 990 and end at 1240, so the fraction has to
    // be carried between frames.
    for (int i = 0; i < 30; ++i) turn_.UpdateWaveClock(1.0f / 30.0f, 1.0f, true);
    EXPECT_EQ(turn_.waveClearTimer, 1250);  // a second at 30 frames loses no thirds of a millisecond
    turn_.waveClearTimer = turn_.limitTime - 10;
    turn_.UpdateWaveClock(1.0f, 1.0f, true);
    EXPECT_EQ(turn_.waveClearTimer, turn_.limitTime);
    turn_.stageClearTimer = 100;
    // The sum, 100 + limitTime, is over the cap, so the stage clock is held at limitTime while the
    // wave clock returns to 0.
    turn_.MoveWaveTimeToStage();
    EXPECT_EQ(turn_.stageClearTimer, turn_.limitTime);
    EXPECT_EQ(turn_.waveClearTimer, 0);
}

}  // namespace
