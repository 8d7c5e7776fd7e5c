#pragma once
// What the turn order's end-of-ball checks ask of the director: the turn ball as the ball
// manager holds it, the deck HP, the turn-end hooks and what holds the ball's end back. Only the
// director's own sources include it.
#include "battle/flow/GameManager.h"
#include "battle/flow/GameTurnOrder.h"

namespace Ovani {

class GameManager::TurnOrderHost final : public GameTurnOrder::Host {
public:
    explicit TurnOrderHost(GameManager& director) : director_(director) {}
    int32_t PlayerCharacterCount() const override;
    bool isTutorialPlay() const override { return director_.isTutorialPlay_; }
    int32_t DeckHp() const override;
    void ResetSS() override { director_.ResetSS(); }
    void SetCurrentCardIndex(int32_t cardIndex) override;
    std::optional<GameTurnOrder::TurnBall> CurrentBall() const override;
    void BuzzerBeater() override;
    void MarkBuzzerBeater() override;
    void OnBallFinishEvent() override;
    void OnTurnEndEvent() override { director_.OnTurnEndEvent.Invoke(); }
    void PlayTurnOverSound() override;
    void RemoveAllSkillItems() override;
    bool IsBallEndHeldBack() const override;
    void SetUpdateWaveIndex() override;
    void StopWarning() override;

private:
    GameManager& director_;
};

}  // namespace Ovani
