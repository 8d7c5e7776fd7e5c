#pragma once
// The audio middleware stand-in. It keeps real time where the game reads it back: cue sheets load
// asynchronously (polled once per frame), cues have lengths, playbacks count played samples at
// their sampling rate as frames pass, end after their length (unless looping) or after the
// fade-out when stopped with release, and then report "removed". Parameters applied to a
// playback (volume, pan, sends, filters, controls) are only recorded, for tests to read back.
//
// A cue sheet "<name>.acb" is JSON: {"cues":[{"name":"bgm_title","lengthMs":120000,
// "loop":true,"userData":"bpm=120","samplingRate":48000}]}; a streaming sheet's "<name>.awb"
// must exist beside it and is not read.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class World;

struct AudioInitSettings {
    int fileLoaders = 16, fileBinders = 16, installBufferSize = 8192;
    bool minimizeFileDescriptors = true;
    float serverFrequency = 60.0f;
    int standardMemoryVoices = 16, standardStreamingVoices = 8, mixedCodecMemoryVoices = 16;
    int categoriesPerPlayback = 24, outputSamplingRate = 44100;
    int movieDecoders = 8, movieMaxEntries = 4;
    bool decryptAudio = true, decryptMovie = true;
    std::string decrypterKey;  // never logged
    std::string authenticationFile;
    std::string projectConfiguration;
};

struct CueInfo {
    std::string name;
    int64_t lengthMs = 0;
    bool loop = false;
    std::string userData;
    bool hasUserData = false;
    int samplingRate = 44100;
};

class CueSheet {
public:
    bool IsLoading() const { return loading_; }
    bool IsError() const { return error_; }
    const std::string& name() const { return name_; }
    const std::vector<CueInfo>& cues() const { return cues_; }
    const CueInfo* Find(const std::string& cueName) const;

private:
    friend class AudioEngine;
    std::string name_;
    std::filesystem::path acb, awb;
    std::vector<CueInfo> cues_;
    bool loading_ = true;
    bool error_ = false;
    int64_t startFrame_ = 0;
};
using CueSheetPtr = std::shared_ptr<CueSheet>;

enum class PlaybackStatus { Prep, Playing, PlayEnd, Removed };

using PlaybackId = uint32_t;
constexpr PlaybackId kInvalidPlayback = 0xFFFFFFFFu;

struct PlayerParameters {
    float volume = 1.0f;
    float panAngle = 0.0f;
    float interiorDistance = 0.0f;
    std::map<int, float> busSends;
    bool bandpass = false;
    float bandpassLow = 0.0f, bandpassHigh = 1.0f;
    std::map<uint32_t, float> controlsById;
    std::map<std::string, float> controlsByName;
};

struct PlaybackRecord {
    PlaybackId id = kInvalidPlayback;
    std::string cue;
    int player = 0;
    PlaybackStatus status = PlaybackStatus::Prep;
    double playedSeconds = 0.0;
    int samplingRate = 44100;
    double lengthSeconds = 0.0;
    bool loop = false;
    double releaseLeft = -1.0;  // counting down a stop with release
    PlayerParameters applied;   // the last parameters applied
    int fadeInMs = 0;
};

class AudioEngine;

// One middleware player: the parameters it carries and the playbacks it starts.
class CuePlayer {
public:
    explicit CuePlayer(AudioEngine& engine);
    ~CuePlayer();
    CuePlayer(const CuePlayer&) = delete;
    CuePlayer& operator=(const CuePlayer&) = delete;

    void SetCue(const CueSheetPtr& sheet, const std::string& cueName);
    // The new playback's id, or kInvalidPlayback when no cue is set or it is not in the sheet.
    PlaybackId Start();
    void Stop(bool ignoreReleaseTime);
    void Stop(PlaybackId id, bool ignoreReleaseTime);

    PlayerParameters& parameters() { return parameters_; }
    void ResetParameters() { parameters_ = PlayerParameters(); }
    void SetVolume(float v) { parameters_.volume = v; }
    void Set3dPan(float angleDegrees, float interiorDistance) {
        parameters_.panAngle = angleDegrees;
        parameters_.interiorDistance = interiorDistance;
    }
    void SetBusSendLevel(int bus, float level) { parameters_.busSends[bus] = level; }
    void SetBandpassFilter(float low, float high) {
        parameters_.bandpass = true;
        parameters_.bandpassLow = low;
        parameters_.bandpassHigh = high;
    }
    void SetControl(uint32_t id, float value) { parameters_.controlsById[id] = value; }
    void SetControl(const std::string& name, float value) { parameters_.controlsByName[name] = value; }
    void SetFadeInTime(int ms) { fadeInMs_ = ms; }
    void SetFadeOutTime(int ms) { fadeOutMs_ = ms; }
    int fadeInTime() const { return fadeInMs_; }
    int fadeOutTime() const { return fadeOutMs_; }
    void AttachFader() { fader_ = true; }
    bool hasFader() const { return fader_; }
    // Applies the player's parameters to one playback.
    void Update(PlaybackId id);
    int index() const { return index_; }

private:
    AudioEngine& engine_;
    CueSheetPtr sheet_;
    std::string cue_;
    PlayerParameters parameters_;
    int fadeInMs_ = 0, fadeOutMs_ = 0;
    bool fader_ = false;
    int index_ = 0;
    std::vector<PlaybackId> started_;
};

class AudioEngine {
public:
    explicit AudioEngine(World& world);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
    static AudioEngine& Current();

    void Initialize(const AudioInitSettings& settings);
    bool initialized() const { return initialized_; }
    const AudioInitSettings& settings() const { return settings_; }

    // Ends in a later frame; an empty wave path means a sheet held in memory.
    CueSheetPtr AddCueSheetAsync(const std::string& name, const std::filesystem::path& acb,
                                 const std::filesystem::path& awb);
    void RemoveCueSheet(const std::string& name);
    CueSheetPtr FindCueSheet(const std::string& name) const;

    PlaybackStatus GetStatus(PlaybackId id) const;
    // Played samples and the rate; false for an unknown or removed playback.
    bool GetNumPlayedSamples(PlaybackId id, int64_t& samples, int& rate) const;
    // The playback time value: its played samples (the caller divides by the rate).
    int64_t GetTime(PlaybackId id) const;
    const PlaybackRecord* Find(PlaybackId id) const;
    // Every playback ever started, in order.
    const std::vector<PlaybackRecord>& history() const { return history_; }
    // Moves the clock of every playback (the frame loop calls it with the unscaled delta).
    void Advance(double seconds);
    // Sets the playback's played time directly (tests place a playback in the music).
    void Seek(PlaybackId id, double seconds);

    std::string lastCueStarted;

private:
    friend class CuePlayer;
    PlaybackId StartPlayback(const CueSheetPtr& sheet, const CueInfo& cue, int player, int fadeInMs);
    void StopPlayback(PlaybackId id, bool ignoreRelease, int fadeOutMs);
    PlaybackRecord* Mutable(PlaybackId id);
    void Pump();

    World& world_;
    uint64_t handler_ = 0;
    AudioInitSettings settings_;
    bool initialized_ = false;
    std::unordered_map<std::string, CueSheetPtr> sheets_;
    std::vector<CueSheetPtr> loading_;
    std::vector<PlaybackRecord> history_;
    std::unordered_map<PlaybackId, size_t> index_;
    PlaybackId next_ = 1;
    int nextPlayer_ = 0;
};

}  // namespace Engine
