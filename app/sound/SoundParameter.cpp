/*
 * Turns a count of played samples into a bar, beat and unit, and moves the volume towards its
 * target. Update does the volume first, then asks the audio engine for the sample count and hands
 * it to UpdateTiming. SetSection only stores the section; the first UpdateTiming after it derives
 * the sample sizes, because the sampling rate is known only there. Each step compares its position
 * with the previous one to raise the beat and bar events and count repeats.
 */
#include "app/sound/SoundParameter.h"

#include <cmath>
#include <limits>

#include "app/sound/SoundObject.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Debug.h"

namespace Framework::Sound {

namespace {

constexpr double kPi = 3.14159265358979323846;

// C#'s truncating cast, saturated: a tiny tempo must not overflow into undefined behaviour.
int TruncToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
// With a tempo of zero or less the sizes are 0; the zero quotient then holds the position at the
// start bar instead of dividing by zero.
int64_t Div(int64_t a, int64_t b) { return b == 0 ? 0 : a / b; }
int64_t Mod(int64_t a, int64_t b) { return b == 0 ? a : a % b; }

}  // namespace

// Carries through a total in units: with 4 units per beat and 16 per bar, 0 bars, 3 beats, 5 units
// make 17 and become 1, 0, 1. Borrowing works too: 1, 0, -1 makes 15 and becomes 0, 3, 3.
void BGMTiming::Fix(const BGMSection& s) {
    const int64_t total = int64_t{s.UnitPerBar} * Bar + int64_t{s.UnitPerBeat} * Beat + Unit;
    const int64_t bar = Div(total, s.UnitPerBar);
    const int64_t beat = Div(total - int64_t{s.UnitPerBar} * bar, s.UnitPerBeat);
    Bar = static_cast<int>(bar);
    Beat = static_cast<int>(beat);
    Unit = static_cast<int>(total - int64_t{s.UnitPerBar} * bar - int64_t{s.UnitPerBeat} * beat);
}

std::string BGMTiming::ToString() const {
    return std::to_string(Bar) + " " + std::to_string(Beat) + " " + std::to_string(Unit);
}

void SoundParameter::SetSection(int startBar, int mtBeat, int mtBar, double tempo) {
    if (mtBeat <= 0 || mtBar <= 0) {
        Engine::Debug::LogWarning("[Sound] セクションの拍・小節の単位数が不正です beatunits: " + std::to_string(mtBeat) +
                                  " barunits: " + std::to_string(mtBar));
        currentSection_.reset();
        return;
    }
    currentSection_.emplace(startBar, mtBeat, mtBar, tempo);
    // Makes the next UpdateTiming reset the positions and recompute the sizes for this section.
    isParamInit_ = false;
}

void SoundParameter::SetVolume(float vol, float time) {
    if (time != 0.0f) {
        timer_.emplace(time, false, 0.0f);
    } else {
        volume = vol;
    }
    // After an immediate change both values are equal, so Update has nothing left to move.
    nextVolume = vol;
}

void SoundParameter::Update(float deltaTime) {
    if (volume != nextVolume) {
        float rate = 1.0f;
        if (timer_) rate = timer_->Update(deltaTime);
        if (!timer_ || timer_->IsFinish()) {
            // Assigns the target exactly, since a remaining rounding difference would keep the
            // comparison above true.
            volume = nextVolume;
            timer_.reset();
        } else {
            // Each step covers part of the distance still left, not of the whole fade: from 0 to
            // 1, a rate of 1/3 gives 0.5, then 2/3 gives about 0.93.
            volume = volume + (nextVolume - volume) * static_cast<float>(std::sin(rate * kPi / 2.0));
        }
    }
    if (!isUpdateTiming || !currentSection_ || !soundObject_ || soundObject_->IsInvalid()) return;
    int64_t samples = 0;
    int rate = 0;
    if (!Engine::AudioEngine::Current().GetNumPlayedSamples(soundObject_->Playback(), samples, rate)) return;
    UpdateTiming(samples, rate);
}

void SoundParameter::ResetPositions() {
    isJustChanged_ = isNearChanged_ = false;
    // Unit -1 differs from any computed start position, so playback beginning exactly on the start
    // bar still raises its first Beat and Bar.
    near_.Set(0, 0, -1);
    just_ = near_;
    oldNear_ = near_;
    oldJust_ = near_;
    timeSecFromJust_ = 0.0;
    isFormerHalf_ = true;
    numRepeat_ = 0;
}

void SoundParameter::ComputeSizes() {
    const BGMSection& s = *currentSection_;
    const double rate = samplingRate_;
    if (s.Tempo > 0.0) {
        // At tempo 150, 4 units per beat, 16 per bar and 44,100 Hz, a unit is 4,410 samples, a
        // beat 17,640 and a bar 70,560.
        samplesPerUnit_ = TruncToInt(60.0 / s.Tempo / s.UnitPerBeat * rate);
        samplesPerBeat_ = TruncToInt(60.0 / s.Tempo * rate);
        samplesPerBar_ = TruncToInt(60.0 / s.Tempo / s.UnitPerBeat * (rate * s.UnitPerBar));
        musicTimeUnit_ = rate > 0 ? samplesPerUnit_ / rate : 0.0;
    } else {
        samplesPerUnit_ = samplesPerBeat_ = samplesPerBar_ = 0;
        musicTimeUnit_ = 0.0;
    }
}

void SoundParameter::UpdateTiming(int64_t playedSamples, int samplingRate) {
    if (!currentSection_ || playedSamples < 0 || samplingRate < 0) return;
    const BGMSection& s = *currentSection_;
    samplingRate_ = samplingRate;
    if (!isParamInit_) {
        // The loop bar follows the section's start; with no loop start sample there is no loop
        // to wind back to, so the position is never pulled back before the start bar.
        numLoopBar_ = s.StartBar;
        isParamInit_ = true;
        ResetPositions();
        ComputeSizes();
    }
    currentSample_ = playedSamples;
    isJustChanged_ = isNearChanged_ = false;
    const int64_t c = playedSamples - s.StartTimeSamples;
    if (c < 0) return;
    const int64_t inBar = Mod(c, samplesPerBar_);
    just_.Set(static_cast<int>(Div(c, samplesPerBar_) + s.StartBar), static_cast<int>(Div(inBar, samplesPerBeat_)),
              static_cast<int>(Div(Mod(inBar, samplesPerBeat_), samplesPerUnit_)));
    // The sizes are truncated separately, so a beat can exceed its units. At tempo 130 and 44,100
    // Hz a beat is 20,353 samples but four units are 20,352; sample 20,352 yields unit 4, which is
    // carried to beat 1, unit 0.
    just_.Fix(s);
    const int64_t from = c - (int64_t{samplesPerBar_} * (just_.Bar - s.StartBar) + int64_t{samplesPerBeat_} * just_.Beat +
                              int64_t{samplesPerUnit_} * just_.Unit);
    timeSecFromJust_ = samplingRate_ > 0 ? static_cast<double>(from) / samplingRate_ : 0.0;
    isFormerHalf_ = from < samplesPerUnit_ / 2;
    near_ = just_;
    // From the middle of a unit on, the nearest position is the next one: with 4,410 samples per
    // unit, from sample 2,205.
    if (!isFormerHalf_) near_.Increment(s);
    isNearChanged_ = !(near_ == oldNear_);
    isJustChanged_ = !(just_ == oldJust_);
    if (isJustChanged_) {
        if (just_.Unit == 0) OnBeat();
        // The Beat handler receives this object and may change it, so the flag is read again here.
        // On a bar line Beat comes before Bar.
        if (isJustChanged_ && just_.Unit == 0 && just_.Beat == 0) OnBar();
        // A position behind the previous one means that the playback went back, as in a loop.
        if (isJustChanged_ && oldJust_ > just_) OnRepeated();
    }
    // Stored last, because the comparisons above need the previous step's values.
    oldNear_ = near_;
    oldJust_ = just_;
}

float SoundParameter::MusicalTime() const {
    if (!currentSection_) return 0.0f;
    const double units = just_.GetMusicalTime(*currentSection_);
    // The part of the current unit already played: 39 whole units plus 0.05 s of a 0.1 s unit give
    // 39.5.
    const double fraction = musicTimeUnit_ > 0.0 ? timeSecFromJust_ / musicTimeUnit_ : 0.0;
    return static_cast<float>(fraction + units);
}

}  // namespace Framework::Sound
