#pragma once
// The musical position of a playing BGM (bar, beat, unit) under its tempo section, computed
// each frame from the number of samples the playback has played, with a Beat event at every beat
// and a Bar event at every bar, and the BGM's volume moved towards a target over a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/TimeController.h"

namespace Framework::Sound {

class SoundObject;

enum class CallBackTiming : int32_t { None = 0, Bar = 1, Beat = 2 };

class BGMSection {
public:
    BGMSection(int startBar, int mtBeat, int mtBar, double tempo)
        : UnitPerBeat(mtBeat), UnitPerBar(mtBar), Tempo(tempo), StartBar(startBar) {}
    std::string Name;
    int UnitPerBeat = 4;
    int UnitPerBar = 16;
    double Tempo = 150.0;
    int StartBar = 0;
    int StartTimeSamples = 0;
};

class BGMTiming {
public:
    BGMTiming() = default;
    BGMTiming(int bar, int beat, int unit) : Bar(bar), Beat(beat), Unit(unit) {}

    int Bar = 0, Beat = 0, Unit = 0;

    void Copy(const BGMTiming& t) { *this = t; }
    void Set(int bar, int beat, int unit) { Bar = bar, Beat = beat, Unit = unit; }
    void Init() { Set(0, 0, 0); }
    int GetMusicalTime(const BGMSection& s) const { return s.UnitPerBar * Bar + s.UnitPerBeat * Beat + Unit; }
    void Fix(const BGMSection& s);
    void Increment(const BGMSection& s) { ++Unit, Fix(s); }
    void Decrement(const BGMSection& s) { --Unit, Fix(s); }
    void IncrementBeat(const BGMSection& s) { ++Beat, Fix(s); }
    void Add(const BGMTiming& t, const BGMSection& s) { Bar += t.Bar, Beat += t.Beat, Unit += t.Unit, Fix(s); }
    void Subtract(const BGMTiming& t, const BGMSection& s) { Bar -= t.Bar, Beat -= t.Beat, Unit -= t.Unit, Fix(s); }

    bool operator==(const BGMTiming& o) const { return Bar == o.Bar && Beat == o.Beat && Unit == o.Unit; }
    bool operator>(const BGMTiming& o) const {
        return Bar > o.Bar || (Bar == o.Bar && (Beat > o.Beat || (Beat == o.Beat && Unit > o.Unit)));
    }
    bool operator<(const BGMTiming& o) const { return !(*this > o) && !(*this == o); }
    bool operator<=(const BGMTiming& o) const { return !(*this > o); }
    bool operator>=(const BGMTiming& o) const { return *this > o || *this == o; }
    int CompareTo(const BGMTiming& o) const { return *this == o ? 0 : (*this > o ? 1 : -1); }
    int GetHashCode() const { return 0; }
    std::string ToString() const;
};

class SoundParameter {
public:
    using TempoHandler = std::function<void(SoundParameter&, CallBackTiming)>;

    SoundParameter() = default;
    explicit SoundParameter(float v) : volume(v) {}

    // Units per beat or per bar of zero or less would divide by zero: such a section is refused
    // (with a warning) and timing stays off.
    void SetSection(int startBar, int mtBeat, int mtBar, double tempo);
    void ClearSection() { currentSection_.reset(); }
    void SetSoundObject(SoundObject* so) {
        soundObject_ = so;
        currentSection_.reset();
    }
    void SetVolume(float vol, float time);
    void Update(float deltaTime);
    // One timing step from a played-sample count (what Update asks the middleware for).
    void UpdateTiming(int64_t playedSamples, int samplingRate);

    float MusicalTime() const;
    void OnBeat() {
        if (OnTempoEvent) OnTempoEvent(*this, CallBackTiming::Beat);
    }
    void OnBar() {
        if (OnTempoEvent) OnTempoEvent(*this, CallBackTiming::Bar);
    }
    void OnRepeated() { ++numRepeat_; }

    const BGMTiming& Just() const { return just_; }
    const BGMTiming& Near() const { return near_; }
    bool IsFormerHalf() const { return isFormerHalf_; }
    int NumRepeat() const { return numRepeat_; }
    double MusicTimeUnit() const { return musicTimeUnit_; }
    int SamplesPerUnit() const { return samplesPerUnit_; }
    int SamplesPerBeat() const { return samplesPerBeat_; }
    int SamplesPerBar() const { return samplesPerBar_; }
    SoundObject* GetSoundObject() const { return soundObject_; }
    const BGMSection* CurrentSection() const { return currentSection_ ? &*currentSection_ : nullptr; }
    float Volume() const { return volume; }
    bool IsUpdateTiming() const { return isUpdateTiming; }
    void SetIsUpdateTiming(bool v) { isUpdateTiming = v; }

    TempoHandler OnTempoEvent;
    float volume = 1.0f;
    float nextVolume = 1.0f;
    bool isUpdateTiming = true;

private:
    void ResetPositions();
    void ComputeSizes();

    std::optional<Framework::Utility::TimeController> timer_;
    BGMTiming just_, near_, oldNear_, oldJust_;
    bool isJustChanged_ = false, isNearChanged_ = false, isFormerHalf_ = true;
    double timeSecFromJust_ = 0.0;
    int numRepeat_ = 0;
    double musicTimeUnit_ = 0.0;
    SoundObject* soundObject_ = nullptr;
    int64_t currentSample_ = 0;
    int samplingRate_ = 0;
    int samplesPerUnit_ = 0, samplesPerBeat_ = 0, samplesPerBar_ = 0;
    int numLoopBar_ = -1;
    bool isParamInit_ = false;
    std::optional<BGMSection> currentSection_;
};

}  // namespace Framework::Sound
