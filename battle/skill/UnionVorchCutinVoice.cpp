/*
 * Steps through a borrowed list of voice lines with one index and one timer, handing each due line
 * to the speaker callback.
 */
#include "battle/skill/UnionVorchCutinVoice.h"

#include <utility>

namespace Ovani::Battle {

UnionVorchCutinVoice::UnionVorchCutinVoice(const std::vector<VoiceParam>* voiceParams, int playVoiceIndex, Speaker speaker)
    : voiceParams_(voiceParams), playVoiceIndex_(playVoiceIndex), speaker_(std::move(speaker)) {
    isFinish_ = !voiceParams_ || voiceParams_->empty();
}

void UnionVorchCutinVoice::Update(float deltaTime) {
    if (isFinish_) return;
    const std::vector<VoiceParam>& lines = *voiceParams_;
    // Tested before the timer advances, so a line at 0 seconds is spoken on the first update.
    if (timer_ >= lines[index_].Time) {
        if (speaker_) speaker_(lines[index_].CueKey, playVoiceIndex_);
        ++index_;
        isFinish_ = index_ >= lines.size();
    }
    timer_ += deltaTime;
}

}  // namespace Ovani::Battle
