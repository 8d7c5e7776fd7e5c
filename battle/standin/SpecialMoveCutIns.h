#pragma once
// The battle screen's two full-screen cut-ins until the battle screen is built: the special
// move's, which shows the card's illustration (from the card illustration service), the move's
// name and the card's skill level over the turn player's character cut-in, plays its sound and
// says the character's line; and the return shot's, which shows the character and says its line
// at once. Each clip lasts a number of polls (the flow polls once a frame while it waits). A play
// that starts while the last still runs gives back what the last borrowed at once, before it
// borrows again. Presentation only: nothing here reaches the battle's state. The battle screen's
// stand-in keeps one of each in its world.
#include <cstdint>
#include <memory>
#include <string>

#include "battle/standin/CharacterCutInPlaces.h"

namespace Engine {
class RenderTexture;
class World;
}  // namespace Engine

namespace Ovani::Battle {

struct CardIllustQueue;

class SpecialMoveCutInStandIn {
public:
    // The clip's length and the line's delay from its start, in polls.
    int clipPolls = 3;
    int voiceDelayPolls = 1;

    // `world`'s quest data names the card, its move and level; `cutIns` lends the character.
    void Play(Engine::World& world, CharacterCutInPlaces& cutIns, int32_t playerTurnIndex, int32_t cardIndex);
    // One poll: false while the clip plays; true once it has ended (and from then on).
    bool PollFinish();
    // Gives back what the cut-in holds (the battle's end).
    void Release();

    bool isFinish() const { return isFinish_; }
    bool visible() const { return visible_; }
    const std::string& nameText() const { return nameText_; }
    const std::string& levelText() const { return levelText_; }
    // The picture shown, null without one.
    const std::shared_ptr<Engine::RenderTexture>& cardImage() const { return cardImage_; }
    const std::shared_ptr<CardIllustQueue>& illust() const { return illust_; }
    bool voiceSaid() const { return voiceSaid_; }

private:
    void GiveBack();
    void SayLine();

    Engine::World* world_ = nullptr;
    CharacterCutInPlaces* cutIns_ = nullptr;
    std::shared_ptr<CardIllustQueue> illust_;
    std::shared_ptr<Engine::RenderTexture> cardImage_;
    std::string nameText_, levelText_;
    int32_t playerTurnIndex_ = 0;
    int left_ = 0, polls_ = 0;
    bool isFinish_ = true, visible_ = false, voiceSaid_ = false;
};

class BulletTimeCutInStandIn {
public:
    int clipPolls = 3;

    void Play(Engine::World& world, CharacterCutInPlaces& cutIns, int32_t playerTurnIndex);
    // One poll: true while the clip plays.
    bool PollPlaying();
    void Release();

    bool visible() const { return visible_; }

private:
    CharacterCutInPlaces* cutIns_ = nullptr;
    int left_ = 0;
    bool visible_ = false;
};

}  // namespace Ovani::Battle
