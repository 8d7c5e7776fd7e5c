#pragma once
// The audience of the stadium: while the turn player hesitates over the service shot, it starts
// clapping after a delay, on every beat of slow music and every second beat of fast music,
// growing louder over a few seconds. The service-shot state switches it on and off.
#include <cstdint>
#include <functional>
#include <memory>

#include "app/AppSoundManager.h"
#include "app/sound/SoundParameter.h"
#include "engine/scene/Component.h"

namespace Ovani {

class ClappingHandsController : public Engine::Component {
public:
    static constexpr const char* kClapCue = "bgs_aud_hurryup_clap";
    static constexpr uint32_t kVolumeControlId = 3;

    // Template values.
    int32_t BPM = 150;
    float startTime = 7.0f;
    float volumeTime = 3.0f;

    // The tempo of the music playing now; unset, the music is taken as slow.
    std::function<int32_t()> currentBpm;
    // Plays one clap at a volume rate of 0..1; unset, the clap goes to the sound service.
    std::function<void(float volumeRate)> playClap;

    bool IsActive() const { return isActive_; }
    // Switching it off forgets the delay and the beats: the next activation waits afresh.
    void SetIsActive(bool isActive);
    void InitParameter();
    void Setup() { InitParameter(); }
    // Subscribes to the music's bars and beats.
    void OnGameManagerPrepared();
    float VolumeRate() const { return volumeTime > 0.0f ? volumeTimer_ / volumeTime : 1.0f; }
    void Play();
    void OnTempoEvent(Framework::Sound::CallBackTiming timing);

    bool isStart() const { return isStart_; }
    int32_t beatCount() const { return beatCount_; }

    void Update() override;
    void OnDestroy() override;

private:
    float startTimer_ = 0.0f;
    float volumeTimer_ = 0.0f;
    int32_t beatCount_ = 1;
    int32_t beat_ = 0;
    bool isStart_ = false;
    bool isEntry_ = false;
    bool isActive_ = false;
    AppSoundManager::TempoCallback tempo_;
};

}  // namespace Ovani
