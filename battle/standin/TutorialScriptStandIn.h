#pragma once
// The tutorial battle's script until the battle screen's script exists: its step, whether it lets
// the player shoot, whether a new enemy group came, its return counter, and a record of what the
// battle told it. One per world (World::Provide), made by the director in a tutorial battle.
#include <cstdint>
#include <string>
#include <vector>

namespace Ovani::Battle {

enum class TutorialProgress : int32_t {
    ServiceShot = 0, ReturnTapBall = 1, ReturnFlickBall = 2, DefeatEnemy = 3, BallTime = 4, Attribute = 5,
    CardAndCombo = 6, HpAndDamage = 7, SpecialShotGaugeAndItem = 8, SpecialShot = 9, ReturnShot = 10,
    UnionVorchAndUnionSoul = 11, UnionVorch = 12, SpecialShotExit = 13, Exit = 14, Finish = 15,
};

// What the current step waits for before it goes on: only its own script (None), any touch, or
// a flick. A step that moved on waits for nothing until the script's next instruction asks again,
// so touches on every frame never run the script ahead.
enum class TutorialStepInput : int32_t { None = 0, Touch = 1, Flick = 2 };

class TutorialScriptStandIn {
public:
    TutorialProgress tutorialProgress = TutorialProgress::ServiceShot;
    bool isShot = false;
    // Whether the step lets the player run and swing.
    bool isMoveOk = true;
    bool isSwingOk = true;
    bool isAppearNewEnemyGroup = false;
    // The special-shot step runs: the character's special-shot aura drives the shot controller.
    bool isSpecialShot = false;
    TutorialStepInput stepInput = TutorialStepInput::None;
    int counter = 0;
    std::vector<std::string> told;

    void Init() { told.push_back("init"); }
    void Update(float /*deltaTime*/) { ++updates; }
    void IncCounter() { ++counter; }
    // A touch or a flick from the player: the step goes on only when it waits for that input
    // (a flick is a touch too). Returns whether it went on.
    bool NextStepOnInput(bool isFlick) {
        const bool asked = stepInput == TutorialStepInput::Touch || (isFlick && stepInput == TutorialStepInput::Flick);
        if (asked) NextStep();
        return asked;
    }
    void NextStep() {
        told.push_back("next step");
        stepInput = TutorialStepInput::None;
        if (tutorialProgress != TutorialProgress::Finish)
            tutorialProgress = static_cast<TutorialProgress>(static_cast<int32_t>(tutorialProgress) + 1);
    }
    int updates = 0;
};

}  // namespace Ovani::Battle
