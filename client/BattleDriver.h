#pragma once
// The scripted player of a headless battle: the main job's player in the battle and the tests'.
// One driver per client world, and it plays only that client's own turns: once a frame, before
// the frame runs, it serves the turn's shot by its script (a pull down and a release, once the
// floor hint has unlocked the aim), swings when a ball it controls is in the Just zone, and hands
// its continue answers to the battle screen, which asks each at most once. It records every
// change of the battle state, those chained inside one frame too, with the frame it came in.
//
//   BattleDriver driver(world, script);
//   driver.Observe(0);
//   for (frame = 1; ...; ++frame) { driver.BeforeFrame(); loop.Step(); driver.Observe(frame); }
//   if (driver.IsOver()) ... driver.trace() ...
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/flow/GameStateID.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"

namespace Engine {
class World;
}

namespace Ovani {
class GameManager;
class BallBaseController;
class GameShotController;
class PlayerBaseController;
}  // namespace Ovani

namespace OvaniClient {

struct BattleScript {
    // The aim of each serve in degrees from straight ahead (positive: to the left), used in turn
    // and from the start again; empty serves straight ahead.
    std::vector<float> shotAngles;
    // The answers to the continue questions, in order ("yes" is true); an unanswered question
    // stays open.
    std::deque<bool> continueAnswers;
    // Frames the player waits once the aim is unlocked before pulling.
    int aimFrames = 2;
    // Whether it swings at a ball in the Just zone (once its racket is free of the serve's lock).
    bool swingJust = true;
    // Which of its serves it swings at when they come back, in turn and from the start again
    // (false: it lets that ball go by); empty swings at every one.
    std::vector<bool> swingTurns;
    // Whether the first serve of each wave aims at a skill panel on the field (a panel of a card
    // with skills first); the other serves, and a wave without panels, keep `shotAngles`.
    bool aimAtSkillPanel = false;
    // For the first serve of wave i (from 0), the player skill whose card's panel it aims at,
    // when such a panel is on the field (0, or a wave past the list: as `aimAtSkillPanel` says).
    std::vector<int32_t> panelSkillOfWave{};
    // Whether each serve the gauge pays for is a special shot, of the turn's card (the only one
    // the battle screen offers), from the wave's turn `specialShotFromWaveTurn` (from 0) on.
    bool specialShotWhenCharged = false;
    int specialShotFromWaveTurn = 0;
    // Whether, while a meteor bullet takes taps, the player taps its targets: the enemies in
    // turn (the middle of the field without one), one tap every `meteorTapFrames` frames.
    bool tapMeteorTargets = true;
    int meteorTapFrames = 8;
    // Whether, on its turn with the ball in play and the union gauge full, it taps the union vorch
    // button (once for each full gauge).
    bool unionVorchWhenCharged = true;
    // The turn of each wave (from 0) from which it taps that button: before it, a full gauge is
    // kept for later in the wave, as a player keeps it for the enemies that outlast its serves.
    int unionVorchFromWaveTurn = 2;
    // Whether, on its turn, once a serve's ball has been in play `returnShotPlayFrames` frames
    // and the special gauge pays for it, it taps the bullet-time button (not on the serve that
    // the return shot itself gave, so the gauge is never spent twice on one ball).
    bool returnShotWhenCharged = false;
    int returnShotPlayFrames = 45;
    // The ball skills whose special shots it swings at once on its turn, `specialSwingFrames`
    // frames into their play, as a player plays a ball that acts on its swings or its speed: one
    // still in reach goes back at the swing's speed, and out of reach the swing is a miss.
    std::vector<int32_t> swingAtSpecialBalls{};
    int specialSwingFrames = 10;
    // The quest's battle waits at each turn's end until no bullet is left on the field: the
    // director's setting, which the driver hands over once the battle has loaded.
    bool waveClearBulletCount = false;
    // Whether each of its other serves aims at a skill panel still to be taken, while one is on
    // the field: the panels of cards with skills (any, when none has skills) in turn, serve by
    // serve; a serve with none left keeps `shotAngles`.
    bool aimAtRemainingPanels = false;
};

struct BattleStateChange {
    Ovani::GameStateID state;
    long long frame;
};

class BattleDriver {
public:
    BattleDriver(Engine::World& world, BattleScript script);
    ~BattleDriver();
    BattleDriver(const BattleDriver&) = delete;
    BattleDriver& operator=(const BattleDriver&) = delete;

    // Acts on what the battle shows; the world need not be current.
    void BeforeFrame();
    // The frame `frame` has run (0: none yet); the changes of the next frame count as frame + 1.
    // The first call once the battle has loaded records the state it is in.
    void Observe(long long frame);

    // The battle has reached its end: Finish (won) or Gameover.
    bool IsOver() const;
    bool IsWon() const;
    const Engine::RecycledFrames::Vector<BattleStateChange>& trace() const { return trace_; }
    int shots() const { return shots_; }
    int swings() const { return swings_; }
    // The swings the player's own judgement took for Just.
    int justSwings() const { return justSwings_; }
    // The taps given to the meteor bullets.
    int meteorTaps() const { return meteorTaps_; }
    int returnShots() const { return returnShots_; }
    // The swings taken at its special shots' balls.
    int specialSwings() const { return specialSwings_; }
    // Hears each state change as it is recorded.
    std::function<void(const BattleStateChange&)> onStateChange;

private:
    Ovani::GameManager* Director() const;
    void Serve(Ovani::GameManager& director);
    // Pulls the ball out at `angle` degrees from straight ahead (positive: to the left).
    void ServeAt(Ovani::GameShotController& aim, float angle);
    // The serve's angle to a skill panel a ball can still take (degrees, positive to the left),
    // or none without one: a panel of a card with `skill` among its effects (0: a card with skills
    // first, else any panel): the first listed, or with `inTurn` >= 0 the `inTurn`-th (wrapping),
    // so that serves made in turn spread over the panels.
    std::optional<float> AngleToSkillPanel(int32_t skill, int inTurn = -1) const;
    void SwingJust(Ovani::GameManager& director);
    void TapMeteorTargets(Ovani::GameManager& director);
    // Whether the battle's current turn is the wave's `turn` (from 0) or a later one.
    bool IsWaveTurnFrom(const Ovani::GameManager& director, int turn) const;
    void UnionVorch(Ovani::GameManager& director);
    void ReturnShot(Ovani::GameManager& director);
    void SwingAtSpecialShot(Ovani::GameManager& director);
    void Swing(Ovani::PlayerBaseController& player);
    void Listen(Ovani::GameManager& director);
    void Record(Ovani::GameStateID state);

    Engine::World& world_;
    BattleScript script_;
    // On recycled storage: a process that plays battle after battle fills one for each.
    Engine::RecycledFrames::Vector<BattleStateChange> trace_;
    Engine::Ref<Ovani::GameManager> director_;
    Engine::Delegate<void(Ovani::GameStateID)> listener_;
    long long frame_ = 0;
    bool continuesHandedOver_ = false;
    bool servedThisShot_ = false;
    bool unionVorchTapped_ = false;
    // Frames of the current serve's play, and whether its ball was already called back.
    int playFrames_ = 0;
    bool returnShotTapped_ = false;
    int aimWait_ = 0;
    // The wave whose serve last aimed at a panel (-1: none yet).
    int32_t panelAimedWave_ = -1;
    int shots_ = 0;
    // The serves that took a place in the script (a serve after the union vorch's return takes
    // none), and the aim of the last serve made.
    int aims_ = 0;
    float lastAngle_ = 0.0f;
    // The union vorch gave the ball back in this turn (its next serve is the turn's again).
    bool ballReturnedThisTurn_ = false;
    int swings_ = 0;
    int justSwings_ = 0;
    int meteorTaps_ = 0;
    int meteorTapWait_ = 0;
    int returnShots_ = 0;
    // Frames of the current serve's play with a special ball, and whether it was swung at.
    int specialPlayFrames_ = 0;
    bool specialSwung_ = false;
    int specialSwings_ = 0;
    // The balls already swung at on their way in (cleared when they move away), in recycled
    // storage: a driver plays one battle.
    Engine::RecycledFrames::Vector<const Ovani::BallBaseController*> swungAt_;
};

}  // namespace OvaniClient
