#pragma once
// The shot of a turn: the turn player's ServiceShot (aim, release, and in a room the shot that
// leaves by itself when the time is up), every other client's ServiceShotWait, and PlayWait,
// which all clients leave together for Play once the turn player's GoPlay arrives. The floor
// hint shows the served ball's time and unlocks the aim after its delay.
#include <cstdint>
#include <optional>

#include "battle/flow/GameStates.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace Ovani::BattlePorts {
class IServiceShotHintView;
}

namespace Ovani {

class BallBaseController;

// The floor hint's timing and number; the screen draws it through its view, when there is one.
class InfoServiceShotController {
public:
    float controlEnableTime = 1.0f;
    // The hint's animation length; the unlock comes 0.1 s before its end when that is sooner.
    float clipLength = 2.0f;
    BattlePorts::IServiceShotHintView* view = nullptr;

    void Show(bool isTutorial, int32_t ballTime, const Engine::Vector3& position = Engine::Vector3());
    void Hide();
    void Update(float deltaTime);
    bool IsPlay() const { return isPlay_; }
    bool IsEnableControl() const { return isEnableControl_; }
    // The shown hint's animation has played to its end (a new showing starts it again).
    bool IsFinish() const { return isFinish_; }

    // The ball time as the hint writes it: whole part (99 at most) and tenths, and whether the
    // tens digit shows.
    struct Number {
        int32_t tens = 0, units = 0, tenths = 0;
        bool showTens = false;
    };
    static Number SetNumber(int32_t ballTime);
    const Number& number() const { return number_; }

private:
    std::optional<float> timer_;
    bool isPlay_ = false;
    bool isEnableControl_ = false;
    bool isFinish_ = false;
    float animationTime_ = 0.0f;
    Number number_;
};

class GameStateServiceShot : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;
    float shotWaitTimer() const { return shotWaitTimer_; }

private:
    float shotWaitTimer_ = 0.0f;
    Engine::Ref<BallBaseController> shotBallController_;
};

class GameStateServiceShotWait : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnExit() override;

private:
    Engine::Ref<BallBaseController> shotBallController_;
};

class GameStatePlayWait : public GameStateBase {
public:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
};

}  // namespace Ovani
