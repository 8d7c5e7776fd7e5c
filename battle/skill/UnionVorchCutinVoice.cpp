#include "battle/skill/UnionVorchCutinVoice.h"

#include <utility>

namespace Ovani::Battle {

UnionVorchCutinVoice::UnionVorchCutinVoice(const std::vector<VoiceParam>* voiceParams, int playVoiceIndex, Speaker speaker)
    : playVoiceIndex_(playVoiceIndex), speaker_(std::move(speaker)) {
    if (voiceParams) voiceParams_ = *voiceParams;
    isFinish_ = voiceParams_.empty();
}

void UnionVorchCutinVoice::Update(float deltaTime) {
    if (isFinish_) return;
    if (timer_ >= voiceParams_[index_].Time) {
        if (speaker_) speaker_(voiceParams_[index_].CueKey, playVoiceIndex_);
        ++index_;
        isFinish_ = index_ >= voiceParams_.size();
    }
    timer_ += deltaTime;
}

}  // namespace Ovani::Battle
