#pragma once
// The pause for a picked-up skill panel, beside the battle's state machine: every client darkens
// the field and freezes the balls, enemies and (normally) players when the pickup event arrives;
// only the turn player decides when the dark time is over (at least its minimum, and not while a
// bullet still fades) and when the pickup ends, and tells the others, so all release together.
#include <functional>
#include <optional>

namespace Ovani::Network::Ports {
class IItem;
}

namespace Ovani::Battle {

class SkillItemPickup {
public:
    enum class GetSkillState { Begin = 0, Wait = 1, End = 2, Finish = 3, Exit = 4 };

    struct Hooks {
        // Before the darkening: the panel's sound and the event camera over the field's objects.
        std::function<void(Network::Ports::IItem* item)> lift;
        // The darkening and its way back: the tone from `from` to `to` over `seconds`.
        std::function<void(float from, float to, float seconds)> startTone;
        // Freezing the field for the pickup (the players only when they may not move during it),
        // with the panel's skill information shown.
        std::function<void(Network::Ports::IItem* item)> freezeField;
        // The field frozen: the own player's voice, the floor under the lifted objects, the play
        // button taken away.
        std::function<void()> present;
        // Once per frame while the pickup runs: the event camera follows the game camera.
        std::function<void()> follow;
        // The end on every client: the cameras and the field as they were, then the screen's
        // part (the play button unless the wave is over, the skill information, the floor).
        std::function<void()> releaseField;
        std::function<void()> restoreScreen;
        // Sent by the turn player to every client (itself included).
        std::function<void()> sendFadeFinish;
        std::function<void()> sendFinish;
    };

    Hooks hooks;
    float getItemTime = 0.2f;
    float getItemFadeAlpha = 0.5f;
    static constexpr float kToneTime = 0.2f;

    // A second pickup while one runs is ignored. `item` is the panel taken (it may be null).
    bool BeginGetSkillItem(Network::Ports::IItem* item = nullptr);
    // Once per frame. `isMyTurn` and `isAnyBulletFading` decide the turn player's steps.
    void UpdateGetSkillItem(float deltaTime, bool isMyTurn, bool isAnyBulletFading);
    void GetSkillItemFadeFinish();
    void EndGetSkillItem();

    bool IsGetSkillItem() const { return isGetSkillItem_; }
    bool IsGetItemFinish() const { return isGetItemFinish_; }
    GetSkillState state() const { return state_; }
    // Bosses that strike during play ask this before an active attack.
    bool IsAbleToActiveAttack(bool inPlayState) const { return inPlayState && !isGetSkillItem_; }

private:
    void StartTone(float from, float to);

    GetSkillState state_ = GetSkillState::Exit;
    std::optional<float> getItemTimer_;
    float toneLeft_ = 0;
    bool isGetItemFinish_ = false;
    bool isGetSkillItem_ = false;
    bool finishSent_ = false;
};

}  // namespace Ovani::Battle
