#pragma once
// Decorations that play their clips in time with the music: each group counts the music's beats
// or bars by its rule; the manager hands them the sound service's tempo events and scales their
// clips' speed by the music's tempo over the base tempo.
#include <vector>

#include "app/AppSoundManager.h"
#include "app/sound/SoundParameter.h"
#include "engine/anim/Animation.h"
#include "framework/SingletonComponent.h"

namespace Ovani::OutGame {

class OutGameTempoAnimationGroup : public Engine::Component {
public:
    using Timing = Framework::Sound::CallBackTiming;
    std::vector<Engine::Ref<Engine::Animation>> animations;
    Timing type = Timing::None;
    int delay = 0;
    int loop = 1;
    int interval = 0;
    struct Work {
        int Delay = 0, Loop = 0, Interval = 0;
    } work;

    void Awake() override { PrepareClips(); }
    void Play();
    void Stop();
    void SetAnimationSpeedScale(float scale);
    void UpdateTiming(Timing timing);
    void OnDestroy() override;

    OVANI_REFS(OutGameTempoAnimationGroup, animations)

private:
    void PrepareClips();
    void ResetCounters() { work = {delay, loop, 0}; }
};

class OutGameTempoAnimationManager : public Framework::SingletonComponent<OutGameTempoAnimationManager> {
public:
    static constexpr float BaseBPM = 120.0f;
    int baseBPM = 120;
    std::vector<Engine::Ref<OutGameTempoAnimationGroup>> lists;
    double currentBPM = 120.0;
    // Groups start at the rate of the tempo they will hear: current over base, 1 at first.
    float speedRate = 1.0f;

    // On the scene's instance, when there is one.
    static void SetupTempoCallBack();
    static void ClearTempCallBack();
    static void SetBPM(double bpm);

    void OnTempoEvent(Framework::Sound::SoundParameter& parameter, Framework::Sound::CallBackTiming timing);
    void ApplyBPM(double bpm);
    void AddGroup(OutGameTempoAnimationGroup* group);
    void RemoveGroup(OutGameTempoAnimationGroup* group);
    void Clear() { lists.clear(); }
    void OnDestroy() override;

private:
    AppSoundManager::TempoCallback callback_;
};

}  // namespace Ovani::OutGame
