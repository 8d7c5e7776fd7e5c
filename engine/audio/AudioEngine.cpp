/*
 * Tracks cue sheets and playbacks by elapsed time alone. In each Input phase the engine first
 * advances the playing records by the unscaled frame time, then reads the sheets whose request
 * frame has passed. A player resolves its cue in a loaded sheet and asks the engine for a record,
 * which it afterwards reaches by id. Records are never erased from history_, so the positions kept
 * in index_ stay valid, and an ended playback is only marked Removed.
 */
#include "engine/audio/AudioEngine.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"

namespace Engine {

// With duplicate names the first cue wins. The pointer leads into cues_, so it is good only while
// the sheet lives.
const CueInfo* CueSheet::Find(const std::string& cueName) const {
    for (const CueInfo& c : cues_) {
        if (c.name == cueName) return &c;
    }
    return nullptr;
}

// --- player ---

CuePlayer::CuePlayer(AudioEngine& engine) : engine_(engine), index_(++engine.nextPlayer_) {}

CuePlayer::~CuePlayer() = default;

// Nothing is checked until Start, so a sheet that is still loading can be set early.
void CuePlayer::SetCue(const CueSheetPtr& sheet, const std::string& cueName) {
    sheet_ = sheet;
    cue_ = cueName;
}

PlaybackId CuePlayer::Start() {
    if (!sheet_ || sheet_->IsLoading() || sheet_->IsError()) return kInvalidPlayback;
    const CueInfo* cue = sheet_->Find(cue_);
    if (!cue) return kInvalidPlayback;
    // The fade-in time counts only once a fader is attached; otherwise 0 is recorded.
    const PlaybackId id = engine_.StartPlayback(sheet_, *cue, index_, fader_ ? fadeInMs_ : 0);
    // The id was just created, so Mutable finds it. This is a copy: later changes to the player's
    // parameters reach the playback only through Update.
    engine_.Mutable(id)->applied = parameters_;
    started_.push_back(id);
    return id;
}

void CuePlayer::Stop(bool ignoreReleaseTime) {
    // The list may hold playbacks that have already ended; StopPlayback passes over those.
    for (PlaybackId id : started_) engine_.StopPlayback(id, ignoreReleaseTime, fadeOutMs_);
    started_.clear();
}

void CuePlayer::Stop(PlaybackId id, bool ignoreReleaseTime) { engine_.StopPlayback(id, ignoreReleaseTime, fadeOutMs_); }

void CuePlayer::Update(PlaybackId id) {
    if (PlaybackRecord* r = engine_.Mutable(id)) r->applied = parameters_;
}

// --- engine ---

AudioEngine::AudioEngine(World& world) : world_(world) {
    handler_ = world_.Get<PlayerLoop>().AddHandler(LoopPhase::Input, [this] { Pump(); });
}

AudioEngine::~AudioEngine() {
    if (PlayerLoop* loop = world_.Find<PlayerLoop>()) loop->RemoveHandler(handler_);
}

AudioEngine& AudioEngine::Current() { return World::Current().Get<AudioEngine>(); }

void AudioEngine::Initialize(const AudioInitSettings& settings) {
    settings_ = settings;
    initialized_ = true;
}

CueSheetPtr AudioEngine::AddCueSheetAsync(const std::string& name, const std::filesystem::path& acb,
                                          const std::filesystem::path& awb) {
    auto sheet = std::make_shared<CueSheet>();
    sheet->name_ = name;
    sheet->acb = acb;
    sheet->awb = awb;
    sheet->startFrame_ = Time::frameCount();
    // Without a path the sheet fails at once and is not registered, so FindCueSheet will not
    // return it.
    if (acb.empty()) {
        sheet->loading_ = false;
        sheet->error_ = true;
        return sheet;
    }
    // A sheet of the same name is replaced in the map, while holders of the earlier one keep it
    // through their shared pointer.
    sheets_[name] = sheet;
    loading_.push_back(sheet);
    return sheet;
}

// A sheet still loading is also held by loading_, so its load runs to the end even after this.
void AudioEngine::RemoveCueSheet(const std::string& name) { sheets_.erase(name); }

CueSheetPtr AudioEngine::FindCueSheet(const std::string& name) const {
    auto it = sheets_.find(name);
    return it == sheets_.end() ? nullptr : it->second;
}

PlaybackId AudioEngine::StartPlayback(const CueSheetPtr&, const CueInfo& cue, int player, int fadeInMs) {
    PlaybackRecord r;
    r.id = next_++;
    r.cue = cue.name;
    r.player = player;
    r.status = PlaybackStatus::Playing;
    r.samplingRate = cue.samplingRate > 0 ? cue.samplingRate : 44100;
    r.lengthSeconds = static_cast<double>(cue.lengthMs) / 1000.0;
    r.loop = cue.loop;
    r.fadeInMs = fadeInMs;
    // Stores the position the record is about to take, so it has to come before the push_back.
    index_[r.id] = history_.size();
    history_.push_back(r);
    return history_.back().id;
}

void AudioEngine::StopPlayback(PlaybackId id, bool ignoreRelease, int fadeOutMs) {
    PlaybackRecord* r = Mutable(id);
    if (!r || r->status == PlaybackStatus::Removed) return;
    if (ignoreRelease || fadeOutMs <= 0) {
        r->status = PlaybackStatus::Removed;
    } else if (r->releaseLeft < 0.0) {
        // releaseLeft is negative until the first stop with release, so stopping again does not
        // lengthen the fade. A fade of 500 ms starts the countdown at 0.5.
        r->releaseLeft = fadeOutMs / 1000.0;
    }
}

// The pointer leads into history_, and the next StartPlayback may move that storage, so it must
// not be kept.
PlaybackRecord* AudioEngine::Mutable(PlaybackId id) {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &history_[it->second];
}

const PlaybackRecord* AudioEngine::Find(PlaybackId id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &history_[it->second];
}

PlaybackStatus AudioEngine::GetStatus(PlaybackId id) const {
    const PlaybackRecord* r = Find(id);
    return r ? r->status : PlaybackStatus::Removed;
}

// Half a second played at 48000 gives 24000 samples. The count of a looping playback goes on past
// the cue's length, because playedSeconds does not wrap.
bool AudioEngine::GetNumPlayedSamples(PlaybackId id, int64_t& samples, int& rate) const {
    const PlaybackRecord* r = Find(id);
    if (!r || r->status == PlaybackStatus::Removed) return false;
    // A small margin keeps whole frame counts from landing one sample short.
    samples = static_cast<int64_t>(std::floor(r->playedSeconds * r->samplingRate + 1e-6));
    rate = r->samplingRate;
    return true;
}

int64_t AudioEngine::GetTime(PlaybackId id) const {
    int64_t samples = 0;
    int rate = 0;
    return GetNumPlayedSamples(id, samples, rate) ? samples : 0;
}

void AudioEngine::Seek(PlaybackId id, double seconds) {
    // Only the clock is set: the end of the cue is noticed at the next Advance, and a Removed
    // playback stays removed.
    if (PlaybackRecord* r = Mutable(id)) r->playedSeconds = seconds;
}

void AudioEngine::Advance(double seconds) {
    for (PlaybackRecord& r : history_) {
        if (r.status != PlaybackStatus::Playing) continue;
        r.playedSeconds += seconds;
        // A length of 0 means no known end, so such a cue plays until it is stopped.
        if (!r.loop && r.lengthSeconds > 0.0 && r.playedSeconds >= r.lengthSeconds) r.status = PlaybackStatus::Removed;
        if (r.releaseLeft >= 0.0) {
            // With 0.5 left and steps of 0.2, the playback is removed on the third step.
            r.releaseLeft -= seconds;
            if (r.releaseLeft <= 0.0) r.status = PlaybackStatus::Removed;
        }
    }
}

void AudioEngine::Pump() {
    Advance(Time::clock().unscaledDeltaTime());
    const int64_t now = Time::frameCount();
    std::vector<CueSheetPtr> still;
    for (const CueSheetPtr& sheet : loading_) {
        // A sheet requested in frame 10 is read in frame 11 at the earliest, so callers always see
        // it loading first.
        if (now <= sheet->startFrame_) {
            still.push_back(sheet);
            continue;
        }
        sheet->loading_ = false;
        std::ifstream in(sheet->acb, std::ios::binary);
        std::error_code ec;
        // The error_code overload keeps a wave file that cannot be examined from throwing; it
        // simply counts as a failed load.
        if (!in || (!sheet->awb.empty() && !std::filesystem::is_regular_file(sheet->awb, ec))) {
            sheet->error_ = true;
            continue;
        }
        try {
            std::ostringstream text;
            text << in.rdbuf();
            const nlohmann::json doc = nlohmann::json::parse(text.str());
            // A missing "cues" or "name" throws and lands in the catch below, while the fields
            // read with value() fall back to defaults.
            for (const auto& c : doc.at("cues")) {
                CueInfo cue;
                cue.name = c.at("name").get<std::string>();
                cue.lengthMs = c.value("lengthMs", int64_t{0});
                cue.loop = c.value("loop", false);
                // The flag tells an empty text from an absent one; a value that is not a string is
                // treated as absent.
                if (auto u = c.find("userData"); u != c.end() && u->is_string()) {
                    cue.userData = u->get<std::string>();
                    cue.hasUserData = true;
                }
                cue.samplingRate = c.value("samplingRate", 44100);
                if (cue.samplingRate <= 0) throw std::runtime_error("bad sampling rate");
                sheet->cues_.push_back(std::move(cue));
            }
        } catch (const std::exception& e) {
            Debug::LogWarning(std::string("cue sheet ") + sheet->name_ + " is unreadable: " + e.what());
            // Cues read before the bad entry are dropped too, so a sheet in error offers none of
            // them.
            sheet->cues_.clear();
            sheet->error_ = true;
        }
    }
    loading_ = std::move(still);
}

}  // namespace Engine
