/*
 * Turns the battle's sound requests into text lines in one log while keeping just enough state to
 * answer the queries: the cue playing, its volume and the running loops. Voices and loops draw
 * their handles from one counter, so a handle is never shared between them. Fades and pans have no
 * effect on this state; a stop or a volume change applies within the call.
 */
#include "battle/standin/BattleSoundRecorder.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/World.h"

namespace Ovani::Battle {

namespace {
int32_t N(SoundID id) { return static_cast<int32_t>(id); }
}  // namespace

// The three ports share one object, so sound, ambience and music requests land in a single log in
// the order they were made. The returned pointer is for reading that log.
std::shared_ptr<BattleSoundRecorder> BattleSoundRecorder::ProvideTo(Engine::World& world) {
    auto recorder = std::make_shared<BattleSoundRecorder>();
    world.Provide<Ports::IBattleSound>(recorder);
    world.Provide<Ports::IBattleAmbience>(recorder);
    world.Provide<Ports::IBattleMusic>(recorder);
    return recorder;
}

std::vector<std::string> BattleSoundRecorder::With(const std::string& prefix) const {
    std::vector<std::string> out;
    for (std::string_view c : calls) {
        if (c.starts_with(prefix)) out.emplace_back(c);
    }
    return out;
}

int BattleSoundRecorder::Count(const std::string& line) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), line));
}

void BattleSoundRecorder::PlaySEOneShot(SoundID soundId, float /*pan*/, float /*volume*/) { calls.Append("SE({})", N(soundId)); }

uint64_t BattleSoundRecorder::PlayVoice(const std::string& cueName, float /*pan*/) {
    calls.Append("Voice({})", cueName);
    // The counter is raised before it is returned, so the first handle is 1 and 0 is never given
    // out.
    return ++next_;
}

void BattleSoundRecorder::StopBGM(float fadeTime) {
    calls.Append("StopBGM({:g})", fadeTime);
    // volume_ keeps its old value, but GetBGMVolume gives 0 once no cue is playing.
    playing_.clear();
}

void BattleSoundRecorder::PlayBgs(SoundID soundId, float /*volume*/) { calls.Append("Bgs({})", N(soundId)); }

bool BattleSoundRecorder::PlayBGM(const std::string& cueName, bool /*loop*/, float /*fadeTime*/) {
    // A refused cue leaves no line, and the cue already playing goes on.
    if (!musicCues.empty() && std::find(musicCues.begin(), musicCues.end(), cueName) == musicCues.end()) return false;
    calls.Append("BGM({})", cueName);
    playing_ = cueName;
    // Without this reset a new cue would inherit the volume set for the one before.
    volume_ = 1.0f;
    return true;
}

void BattleSoundRecorder::SetBGMVolume(const std::string& cueName, float volume, float time) {
    // Short decimals: 0.3, 0.4, 1.
    calls.Append("BGMVolume({:g},{:g})", volume, time);
    // The line is written for whichever cue was named, but only the playing cue's volume changes.
    if (cueName == playing_) volume_ = volume;
}

void BattleSoundRecorder::StopBGM(const std::string& cueName, float fadeTime) {
    calls.Append("StopBGM({},{:g})", cueName, fadeTime);
    if (cueName == playing_) playing_.clear();
}

uint64_t BattleSoundRecorder::PlaySELoop(SoundID soundId) {
    calls.Append("SELoop({})", N(soundId));
    loops_[++next_] = soundId;
    return next_;
}

void BattleSoundRecorder::StopSELoop(uint64_t loop) {
    // An unknown or already stopped handle leaves no line. A known one is logged by its sound id,
    // not its handle: SELoop(30000) is answered by StopSELoop(30000).
    const auto it = loops_.find(loop);
    if (it == loops_.end()) return;
    calls.Append("StopSELoop({})", N(it->second));
    loops_.erase(it);
    loopVolumes_.erase(loop);
}

float BattleSoundRecorder::GetSELoopVolume(uint64_t loop) const {
    // A stopped or unknown loop reads 0, while a running loop whose volume was never set reads 1.
    if (!loops_.contains(loop)) return 0.0f;
    const auto it = loopVolumes_.find(loop);
    return it == loopVolumes_.end() ? 1.0f : it->second;
}

void BattleSoundRecorder::SetSELoopVolume(uint64_t loop, float volume) {
    const auto it = loops_.find(loop);
    if (it == loops_.end()) return;
    calls.Append("SELoopVolume({},{:g})", N(it->second), volume);
    loopVolumes_[loop] = volume;
}

}  // namespace Ovani::Battle
