/*
 * Holds the state of one cue as public fields around a playback id given at construction. A
 * band-pass sweep is a separate object that exists only once one is requested, and the BGM variant
 * adds a SoundParameter for musical position and volume fades. The player is a plain pointer that
 * is not freed here, so it has to outlive its use.
 */
#pragma once
// One started cue, as the players keep it: its playback, name and the parameters the per-frame
// update pushes into the middleware.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/sound/SoundParameter.h"
#include "engine/audio/AudioEngine.h"
#include "framework/TimeController.h"

namespace Framework::Sound {

enum class SoundType : int32_t { Invalid = 0, BGM = 1, SE = 2, Voice = 3, Bgs = 4 };

class SoundPlayerBase;

struct FilterParameter {
    float Current = 0.0f;
    float StartFrequency = 0.0f;
    float EndFrequency = 0.0f;
    float CurrentRate = 0.0f;
    void Evaluate(float rate);
    // Moves only the target; Current and StartFrequency keep their values.
    void SetFrequency(float f) { EndFrequency = f; }
};

// A band-pass sweep from the open filter (24 Hz .. 24 kHz) to the given cut-offs.
class SoundBandpassFilterParameter {
public:
    SoundBandpassFilterParameter(float lowFrequency, float highFrequency, float time);
    // True once the sweep has ended (and the last rate was applied).
    bool Update(float deltaTime);
    void SetTimer(float time);
    FilterParameter CofLow, CofHigh;
    float CurretRate = 0.0f;

private:
    std::optional<Framework::Utility::TimeController> timer_;
};

class SoundObject {
public:
    SoundObject(std::string cueName, Engine::PlaybackId playback, SoundPlayerBase* player, int identifier)
        : player(player), playback(playback), cueName(std::move(cueName)), Identifier(identifier) {}
    // Virtual so that deleting a SoundObjectBGM through a SoundObject pointer also frees its
    // SoundParameter and UserData.
    virtual ~SoundObject() = default;

    SoundType Type = SoundType::Invalid;
    SoundPlayerBase* player = nullptr;
    Engine::PlaybackId playback = Engine::kInvalidPlayback;
    std::string cueName;
    int Index = 0;
    float Volume = 1.0f;
    float Pan = 0.0f;
    float Pitch = 0.0f;
    float Length = 0.0f;
    float EffectLevel = 0.0f;
    float Time = 0.0f;
    int SamplingRate = 44100;
    int Identifier = 0;
    // Null until a sweep is requested. Being a unique_ptr it makes the object non-copyable, and
    // the declared destructor rules out an implicit move, so a SoundParameter's plain pointer to
    // the object holds until its destruction.
    std::unique_ptr<SoundBandpassFilterParameter> bandpassFilterParameter;

    Engine::PlaybackId Playback() const { return playback; }
    const std::string& CueName() const { return cueName; }
    // Tests only the stored id: a cue that has finished playing still counts as valid while that
    // id is unchanged.
    bool IsValid() const { return playback != Engine::kInvalidPlayback; }
    bool IsInvalid() const { return playback == Engine::kInvalidPlayback; }
    bool IsRemoved() const;

    void Stop(bool isForce);
    void BandpassFilterParameter(float lowFrequency, float highFrequency, float time) {
        bandpassFilterParameter = std::make_unique<SoundBandpassFilterParameter>(lowFrequency, highFrequency, time);
    }
    void SetControl(uint32_t controlId, float value);
    void SetControl(const std::string& controlName, float value);
    void UpdateParameters(float deltaTime);
};

class SoundObjectBGM : public SoundObject {
public:
    using SoundObject::SoundObject;
    // Starts at 1, equal to the default target, so the first update has no volume change to make.
    // Its sound object is null until SetSoundObject is called, and until then Update leaves the
    // timing alone.
    SoundParameter soundParameter{1.0f};
    std::optional<std::string> UserData;
};

}  // namespace Framework::Sound
