#pragma once
// The voice track of one union vorch cut-in: its lines, each due at a time from the cut-in's
// start, spoken by the own character in the chosen voice, at most one a frame.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Ovani::Battle {

struct VoiceParam {
    std::string CueKey;
    float Time = 0.0f;  // seconds from the cut-in's start
};

class UnionVorchCutinVoice {
public:
    using Speaker = std::function<void(const std::string& cueKey, int voiceIndex)>;
    // A missing or empty voice set has nothing to say: the track is finished at once. The set is
    // read where it is (a cut-in's own, which outlives its track), not copied at each cut-in.
    UnionVorchCutinVoice(const std::vector<VoiceParam>* voiceParams, int playVoiceIndex, Speaker speaker);

    void Update(float deltaTime);
    bool isFinish() const { return isFinish_; }
    size_t index() const { return index_; }
    float timer() const { return timer_; }
    int playVoiceIndex() const { return playVoiceIndex_; }

private:
    const std::vector<VoiceParam>* voiceParams_ = nullptr;
    size_t index_ = 0;
    float timer_ = 0.0f;
    int playVoiceIndex_ = 0;
    bool isFinish_ = false;
    Speaker speaker_;
};

}  // namespace Ovani::Battle
