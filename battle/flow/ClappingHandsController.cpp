/*
 * Claps along with the music through two inputs: Update measures the delay and the rise in volume,
 * while tempo events choose the moment of each clap. After the delay a bar must arrive before
 * beats count, so the clapping joins the music at a bar line. Deactivating resets this progress.
 */
#include "battle/flow/ClappingHandsController.h"

#include <algorithm>

#include "engine/loop/FrameClock.h"

namespace Ovani {

void ClappingHandsController::SetIsActive(bool isActive) {
    isActive_ = isActive;
    if (!isActive) {
        startTimer_ = 0.0f;
        volumeTimer_ = 0.0f;
        isStart_ = false;
        isEntry_ = false;
        beat_ = 0;
    }
}

void ClappingHandsController::InitParameter() { SetIsActive(false); }

void ClappingHandsController::OnGameManagerPrepared() {
    auto* sound = AppSoundManager::Instance();
    // An existing callback means the subscription is already made; a second one would count each
    // beat twice.
    if (!sound || tempo_) return;
    Engine::Ref<ClappingHandsController> self(this);
    tempo_ = AppSoundManager::MakeTempoCallback([self](Framework::Sound::SoundParameter&, Framework::Sound::CallBackTiming timing) {
        if (self) self->OnTempoEvent(timing);
    });
    sound->AddTempoEvent(tempo_);
}

void ClappingHandsController::OnDestroy() {
    if (auto* sound = AppSoundManager::Instance(); sound && tempo_) sound->RemoveTempoEvent(tempo_);
    tempo_.reset();
}

void ClappingHandsController::Update() {
    if (!isActive_) return;
    const float dt = Engine::Time::deltaTime();
    if (!isStart_) {
        startTimer_ += dt;
        if (startTimer_ >= startTime) {
            volumeTimer_ = 0.0f;
            isStart_ = true;
            const int32_t bpm = currentBpm ? currentBpm() : 0;
            // With BPM at 150, a tempo of 149 claps on each beat and 150 on every second one. The
            // choice holds until the next activation.
            beatCount_ = bpm < BPM ? 1 : 2;
        }
    } else if (isEntry_) {
        // The rise starts at the first bar, not at the end of the delay: 1.5 of 3 seconds gives a
        // rate of 0.5, and the cap stops it at 1.
        volumeTimer_ = std::min(volumeTime, volumeTimer_ + dt);
    }
}

void ClappingHandsController::OnTempoEvent(Framework::Sound::CallBackTiming timing) {
    if (!isActive_ || !isStart_) return;
    if (timing == Framework::Sound::CallBackTiming::Bar) {
        isEntry_ = true;
    } else if (timing == Framework::Sound::CallBackTiming::Beat && isEntry_) {
        if (++beat_ >= beatCount_) {
            Play();
            beat_ = 0;
        }
    }
}

void ClappingHandsController::Play() {
    const float rate = VolumeRate();
    if (playClap) {
        playClap(rate);
    } else if (auto* sound = AppSoundManager::Instance()) {
        sound->PlayBgsWithControl(kClapCue, kVolumeControlId, rate);
    }
}

}  // namespace Ovani
