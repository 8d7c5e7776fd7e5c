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

class TutorialScriptStandIn {
public:
    TutorialProgress tutorialProgress = TutorialProgress::ServiceShot;
    bool isShot = false;
    // Whether the step lets the player run and swing.
    bool isMoveOk = true;
    bool isSwingOk = true;
    bool isAppearNewEnemyGroup = false;
    int counter = 0;
    std::vector<std::string> told;

    void Init() { told.push_back("init"); }
    void Update(float /*deltaTime*/) { ++updates; }
    void IncCounter() { ++counter; }
    void NextStep() {
        told.push_back("next step");
        if (tutorialProgress != TutorialProgress::Finish)
            tutorialProgress = static_cast<TutorialProgress>(static_cast<int32_t>(tutorialProgress) + 1);
    }
    int updates = 0;
};

}  // namespace Ovani::Battle
