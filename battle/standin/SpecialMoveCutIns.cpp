/*
 * Runs two cut-ins as countdowns of polls: Play borrows the character's place, and for the special
 * move a card picture too, and the first poll that finds the count used up gives them back. Both
 * classes keep a bare pointer to the places, and the special move's one to the world as well, so
 * these must still exist when a later poll or Release uses them.
 */
#include "battle/standin/SpecialMoveCutIns.h"

#include "battle/field/BattleSound.h"
#include "battle/player/CardIllustManager.h"
#include "battle/player/CutInVoices.h"
#include "battle/ports/SpecialMoveShowPorts.h"
#include "engine/core/Coverage.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

namespace {
constexpr SoundID kSpecialMoveCutIn = SoundID(30001);  // se_sp_cutin
}  // namespace

void SpecialMoveCutInStandIn::Play(Engine::World& world, CharacterCutInPlaces& cutIns, int32_t playerTurnIndex,
                                   int32_t cardIndex) {
    // What a cut-in still running borrowed goes back now, not at its next check: the new one
    // takes the same character and picture. (Places of an earlier battle's screen are gone with
    // it.)
    if (cutIns_ != &cutIns) cutIns_ = nullptr;
    // Even with the places forgotten, a picture still held is returned here, as it goes to the
    // illustration manager and not to them.
    GiveBack();
    world_ = &world;
    cutIns_ = &cutIns;
    playerTurnIndex_ = playerTurnIndex;
    isFinish_ = false;
    voiceSaid_ = false;
    const auto* moves = world.Find<BattlePorts::ISpecialMoveShow>();
    const BattlePorts::SpecialMoveShow show = moves ? moves->SpecialMoveShowOfCard(cardIndex) : BattlePorts::SpecialMoveShow{};
    Engine::World::Scope scope(world);
    // GiveBack has already emptied the picture members, so with no manager or a card id of 0 the
    // cut-in runs without a picture.
    if (auto* illusts = CardIllustManager::Instance(); illusts && show.cardId != 0) {
        illust_ = illusts->GetCardIllust(show.cardId);
        cardImage_ = illust_ ? illust_->RenderTexture : nullptr;
        if (illust_) world.Get<Engine::Coverage>().Note(Engine::Coverage::Family::Piece, "SpecialMoveCardIllust");
    }
    nameText_ = show.name;
    levelText_ = "Lv." + std::to_string(show.skillLevel);
    PlaySE(kSpecialMoveCutIn, 1.0f);
    cutIns.TakeMainM(CharacterCutInPlaces::Place::SpecialMove, playerTurnIndex);
    visible_ = true;
    left_ = clipPolls;
    polls_ = 0;
}

void SpecialMoveCutInStandIn::SayLine() {
    if (voiceSaid_ || !world_) return;
    voiceSaid_ = true;
    CutInVoices::SaySpecialMove(*world_, playerTurnIndex_);
}

bool SpecialMoveCutInStandIn::PollFinish() {
    if (isFinish_) return true;
    // With clipPolls at 3 the first three polls return false and the fourth returns true. With
    // voiceDelayPolls at 1 the line is said on the first.
    if (left_ > 0) {
        --left_;
        if (++polls_ >= voiceDelayPolls) SayLine();
        return false;
    }
    // A clip shorter than the line's delay still says it before it ends.
    SayLine();
    isFinish_ = true;
    visible_ = false;
    GiveBack();
    return true;
}

void SpecialMoveCutInStandIn::GiveBack() {
    if (illust_) {
        if (auto* illusts = CardIllustManager::Instance()) illusts->ReturnCardIllust(illust_);
    }
    // Clearing the handle keeps a second call from returning the same picture twice; cutIns_ stays
    // set, so the places are told each time.
    illust_ = nullptr;
    cardImage_ = nullptr;
    if (cutIns_) cutIns_->GiveBack(CharacterCutInPlaces::Place::SpecialMove);
}

void SpecialMoveCutInStandIn::Release() {
    GiveBack();
    visible_ = false;
    // Later polls return true at once, so a line not yet said stays unsaid.
    isFinish_ = true;
}

void BulletTimeCutInStandIn::Play(Engine::World& world, CharacterCutInPlaces& cutIns, int32_t playerTurnIndex) {
    if (cutIns_ != &cutIns) cutIns_ = nullptr;
    Release();
    cutIns_ = &cutIns;
    cutIns.TakeMainM(CharacterCutInPlaces::Place::BulletTime, playerTurnIndex);
    visible_ = true;
    left_ = clipPolls;
    CutInVoices::SayReturnShot(world, playerTurnIndex);
}

bool BulletTimeCutInStandIn::PollPlaying() {
    // The count drops only while above zero: 3 gives three true polls, and the fourth returns
    // false and releases the place.
    const bool playing = left_ > 0 && --left_ >= 0;
    if (!playing && visible_) Release();
    return playing;
}

void BulletTimeCutInStandIn::Release() {
    if (cutIns_) cutIns_->GiveBack(CharacterCutInPlaces::Place::BulletTime);
    visible_ = false;
}

}  // namespace Ovani::Battle
