/*
 * Plays cues through four players, one for each sound category. Starting a sound looks its cue up
 * in SoundAssetManager, starts a playback and wraps it in a sound object, which the player keeps
 * in its list until the playback is gone. Once per frame CueSoundController::Update hands the
 * master volumes to the players, which then send each object's settings to its playback. BGM
 * objects also carry a soundParameter with the bars and tempo read from the cue's user data, and
 * it decides their volume. Initialize creates the players, so it has to run before anything is
 * played.
 */
#include "app/sound/CueSoundController.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <type_traits>

#include "app/sound/SoundAssetManager.h"
#include "engine/core/Coverage.h"
#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"

#ifndef OVANI_SOUND_DECRYPTER_KEY
// The value shipped with the data replaces this through the build; tests run with it.
#define OVANI_SOUND_DECRYPTER_KEY "0000000000000000"
#endif

namespace Framework::Sound {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Converts to seconds from 1 ms upwards: 2500 gives 2.5. Smaller values, such as 0 or a negative
// length, are returned unchanged.
float LengthOf(const Engine::CueInfo& cue) {
    const float ms = static_cast<float>(cue.lengthMs);
    return ms >= 1.0f ? ms / 1000.0f : ms;
}

// Text of nothing but whitespace gives an empty string; without the early return, substr would get
// npos as its start and throw.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Keeps empty pieces, so the number of pieces is the number of separators plus one: "a,b," gives
// "a", "b" and "", and an empty text gives one empty piece. getline does not report the piece
// after a final separator, nor anything for empty text, hence the two additions after the loop.
std::vector<std::string> Split(const std::string& s, char c) {
    std::vector<std::string> out;
    std::string part;
    std::stringstream in(s);
    while (std::getline(in, part, c)) out.push_back(part);
    if (!s.empty() && s.back() == c) out.emplace_back();
    if (s.empty()) out.emplace_back();
    return out;
}

// Succeeds only if the whole text is a number: "120" passes, "120x" and a lone "+" do not. The
// plus sign is skipped by hand because from_chars does not accept one.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto r = std::from_chars(begin, end, out);
    return r.ec == std::errc() && r.ptr == end && begin != end;
}

int Lowered(int c) { return std::tolower(c); }

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for the negative
    // values a plain char can hold.
    for (char& c : s) c = static_cast<char>(Lowered(static_cast<unsigned char>(c)));
    return s;
}

// The common start of SoundPlayerBGM::Play and CueSoundController::PlayBGM. With a controller, the
// section is set through it and tempo events are forwarded to its OnTempoEvent; with null, the
// section is set directly and no handler is attached. Returns null when the cue cannot be found.
SoundObjectBGMPtr StartBGM(SoundPlayerBGM& player, const std::string& cueName, float volume, float fadeTime,
                           float pitch, float effectLevel, CueSoundController* controller) {
    // The player takes whole milliseconds, so 1.5 seconds becomes 1500. It is set before the cue
    // starts so that this start already fades in.
    player.SetFadeInTime(static_cast<int>(fadeTime * 1000.0f));
    SoundObjectBGMPtr so = player.PlayBGMBasePan(cueName, 0.0f, volume, pitch, effectLevel);
    if (!so) return nullptr;
    const TimingSection t = ParseTimingString(so->UserData);
    so->soundParameter.ClearSection();
    so->soundParameter.OnTempoEvent = nullptr;
    if (controller) {
        controller->SetSection(so, t.startBar, t.unitsPerBeat, t.unitsPerBar, t.tempo);
    } else {
        so->soundParameter.SetSoundObject(so.get());
        so->soundParameter.SetSection(t.startBar, t.unitsPerBeat, t.unitsPerBar, t.tempo);
    }
    return so;
}

}  // namespace

// Reads comma-separated key=value pairs, ignoring case in keys and spaces around keys and values.
// Reading stops at the first piece it cannot use, and what was read before is kept. For
// "startBar=1, beatUnits=4, foo=2, bpm=120" startBar becomes 1 and unitsPerBeat 4; the unknown foo
// ends the loop, so tempo keeps its default.
TimingSection ParseTimingString(const std::optional<std::string>& userData) {
    TimingSection t;
    const std::string text = userData.value_or("");
    for (const std::string& piece : Split(text, ',')) {
        const std::vector<std::string> parts = Split(piece, '=');
        if (parts.size() == 1) {
            // A blank piece, as after a trailing comma, is passed over; a word without "=" ends
            // the reading.
            if (Trim(parts[0]).empty()) continue;
            break;
        }
        if (parts.size() != 2) break;
        const std::string key = Lower(Trim(parts[0]));
        const std::string value = Trim(parts[1]);
        bool ok = false;
        if (key == "startbar") ok = ParseNumber(value, t.startBar);
        else if (key == "beatunits") ok = ParseNumber(value, t.unitsPerBeat);
        else if (key == "barunits") ok = ParseNumber(value, t.unitsPerBar);
        else if (key == "bpm") ok = ParseNumber(value, t.tempo) && std::isfinite(t.tempo);
        if (!ok) break;
    }
    return t;
}

// --- band-pass sweep ---

void FilterParameter::Evaluate(float rate) {
    // A quarter sine wave moves fast at first and settles gently at the end. From 24 to 1024, a
    // rate of 0.5 gives 24 + 1000 * 0.707, about 731, well past the middle.
    Current = StartFrequency + (EndFrequency - StartFrequency) * static_cast<float>(std::sin(rate * kPi / 2.0));
    // Places the frequency on a logarithmic scale on which 24 is 0 and 24000 is 1: 240 gives
    // log(10) / log(1000), one third. The frequency has to stay above zero for the logarithm to be
    // finite.
    CurrentRate = static_cast<float>(std::log(Current / 24.0) / std::log(1000.0));
}

// The band starts fully open, from 24 to 24000, and narrows to the given limits over time. A time
// of 0 creates no timer and puts both ends at their targets at once.
SoundBandpassFilterParameter::SoundBandpassFilterParameter(float lowFrequency, float highFrequency, float time) {
    CofLow.StartFrequency = CofLow.Current = 24.0f;
    CofLow.EndFrequency = lowFrequency;
    CofHigh.StartFrequency = CofHigh.Current = 24000.0f;
    CofHigh.EndFrequency = highFrequency;
    if (time != 0.0f) {
        timer_.emplace(time, false, 0.0f);
    } else {
        CofLow.Evaluate(1.0f);
        CofHigh.Evaluate(1.0f);
    }
}

// Returns true only in the call in which the sweep ends. Without a timer it changes nothing and
// returns false.
bool SoundBandpassFilterParameter::Update(float deltaTime) {
    if (!timer_) return false;
    float rate = timer_->Update(deltaTime);
    bool ended = false;
    if (timer_->IsFinish()) {
        timer_.reset();
        // The last step uses exactly 1, so both ends land on their target frequencies whatever the
        // length of the final frame.
        rate = 1.0f;
        ended = true;
    }
    CofLow.Evaluate(rate);
    CofHigh.Evaluate(rate);
    return ended;
}

// Replaces the running timer but leaves the frequencies as they are. Unlike the constructor, a
// time of 0 does not jump to the targets: the sweep halts at its current values.
void SoundBandpassFilterParameter::SetTimer(float time) {
    if (time != 0.0f) {
        timer_.emplace(time, false, 0.0f);
    } else {
        timer_.reset();
    }
}

// --- sound object ---

bool SoundObject::IsRemoved() const {
    return IsInvalid() || Engine::AudioEngine::Current().GetStatus(playback) == Engine::PlaybackStatus::Removed;
}

void SoundObject::Stop(bool isForce) {
    // The qualified name calls the engine player's own Stop on this one playback, not one of the
    // Stop overloads that SoundPlayerBGM declares for cue names and objects.
    if (player && IsValid()) player->Engine::CuePlayer::Stop(playback, isForce);
}

void SoundObject::SetControl(uint32_t controlId, float value) {
    if (player) player->Engine::CuePlayer::SetControl(controlId, value);
}
void SoundObject::SetControl(const std::string& controlName, float value) {
    if (player) player->Engine::CuePlayer::SetControl(controlName, value);
}

// All sounds of a player share its one set of parameters. They are therefore reset, filled with
// this object's values and sent to its playback alone by the final Update. Without the reset, the
// effect level or filter of the previous object in the list would carry over to this one.
void SoundObject::UpdateParameters(float deltaTime) {
    if (IsInvalid() || !player) return;
    // The position arrives in samples: 96000 at a sampling rate of 48000 gives 2 seconds.
    Time = static_cast<float>(Engine::AudioEngine::Current().GetTime(playback)) / static_cast<float>(SamplingRate);
    player->ResetParameters();
    // The reset above also clears the category controls, so they have to be set again for each
    // object.
    player->ApplyCategoryControls();
    if (EffectLevel > 0.0f) player->SetBusSendLevel(1, EffectLevel);
    if (bandpassFilterParameter) {
        const bool ended = bandpassFilterParameter->Update(deltaTime);
        player->SetBandpassFilter(bandpassFilterParameter->CofLow.CurrentRate,
                                  bandpassFilterParameter->CofHigh.CurrentRate);
        if (ended) bandpassFilterParameter.reset();
    }
    // The player's master volume is applied here, once: objects keep their own volume.
    player->SetVolume(player->masterVolume * Volume);
    player->Set3dPan(Pan * 30.0f, 1.0f);
    player->Update(playback);
}

// --- players ---

// The common start: the cue from the sound asset manager, a playback on this player, and the
// object tracked only when the middleware gave it a valid playback.
template <class Object>
std::shared_ptr<Object> SoundPlayerBase::StartObject(const std::string& cueName, float pan, float volume, float pitch,
                                                     float effectLevel) {
    // Without an asset manager or a cue of that name nothing is started, and the caller gets null.
    SoundAssetManager* assets = SoundAssetManager::Instance();
    if (!assets) return nullptr;
    const SoundCueInfo* cue = assets->GetCueInfo(cueName);
    if (!cue) return nullptr;
    Engine::AudioEngine::Current().lastCueStarted = cueName;
    Engine::Coverage::NoteInCurrent(Engine::Coverage::Family::Sound, cueName);
    SetCue(cue->Acb, cueName);
    // Has to come before Start, so that the sound has the category's controls from its first
    // moment and not only from the next frame's update.
    ApplyCategoryControls();
    const Engine::PlaybackId id = Start();
    auto so = std::make_shared<Object>(cueName, id, this, 0);
    if (const Engine::CueInfo* info = cue->Acb ? cue->Acb->Find(cueName) : nullptr) {
        so->Length = LengthOf(*info);
        if constexpr (std::is_same_v<Object, SoundObjectBGM>) {
            // A BGM keeps the default sampling rate; its timing asks the playback for its own.
            if (info->hasUserData) so->UserData = info->userData;
        } else {
            so->SamplingRate = info->samplingRate;
        }
    }
    // An object whose playback is invalid is still returned but not tracked. A non-null result
    // therefore does not prove that anything sounds; IsValid tells.
    if (so->IsValid()) {
        so->Pan = pan;
        so->Pitch = pitch;
        so->EffectLevel = effectLevel;
        so->Volume = volume;
        soundObjectLists.push_back(so);
    }
    return so;
}

SoundObjectPtr SoundPlayerBase::PlayBasePan(const std::string& cueName, float pan, float volume, float pitch,
                                            float effectLevel) {
    return StartObject<SoundObject>(cueName, pan, volume, pitch, effectLevel);
}

SoundObjectBGMPtr SoundPlayerBase::PlayBGMBasePan(const std::string& cueName, float pan, float volume, float pitch,
                                                  float effectLevel) {
    return StartObject<SoundObjectBGM>(cueName, pan, volume, pitch, effectLevel);
}

void SoundPlayerBase::StopBase(const SoundObjectPtr& so, bool isForce) {
    if (so) so->Stop(isForce);
}

// Stops only the first match in the list, at once and without a fade. Other playbacks of the same
// cue go on.
void SoundPlayerBase::StopBase(const std::string& cueName) {
    if (SoundObjectPtr so = Find(cueName)) so->Stop(true);
}

void SoundPlayerBase::StopAll(float fadeTime) {
    if (soundObjectLists.empty()) return;
    if (fadeTime != 0.0f) SetFadeOutTime(static_cast<int>(fadeTime * 1000.0f));
    for (const SoundObjectPtr& so : soundObjectLists) so->Stop(fadeTime == 0.0f);
    soundObjectLists.clear();
}

// If a cue was started several times, the one started first is found, because new objects go to
// the end of the list.
SoundObjectPtr SoundPlayerBase::Find(const std::string& cueName) const {
    for (const SoundObjectPtr& so : soundObjectLists) {
        if (so->cueName == cueName) return so;
    }
    return nullptr;
}

bool SoundPlayerBase::IsPlaying(const std::string& cueName) const {
    for (const SoundObjectPtr& so : soundObjectLists) {
        if (so->cueName == cueName && so->IsValid()) return true;
    }
    return false;
}

// Compares the object itself, not the cue name, so another playback of the same cue does not
// count.
bool SoundPlayerBase::IsPlaying(const SoundObjectPtr& target) const {
    for (const SoundObjectPtr& so : soundObjectLists) {
        if (so == target && so->IsValid()) return true;
    }
    return false;
}

bool SoundPlayerBase::IsPlaying() const {
    for (const SoundObjectPtr& so : soundObjectLists) {
        if (so->IsValid()) return true;
    }
    return false;
}

void SoundPlayerBase::ApplyCategoryControls() {
    for (const auto& [name, value] : categoryControls) Engine::CuePlayer::SetControl(name, value);
}

void SoundPlayerBase::UpdatePlayback(float deltaTime) {
    // Finished playbacks are dropped first, so the loop below works only on those the engine still
    // knows.
    std::erase_if(soundObjectLists, [](const SoundObjectPtr& so) { return so->IsRemoved(); });
    for (const SoundObjectPtr& so : soundObjectLists) so->UpdateParameters(deltaTime);
}

void SoundPlayerBase::UpdateVolumeAll(float volume) {
    // Master is applied by the per-frame update; storing it here too would apply it twice.
    for (const SoundObjectPtr& so : soundObjectLists) so->Volume = volume;
}

// The control is set on the player before the start, so the cue already begins with this value;
// Update then sends it to the new playback.
SoundObjectPtr SoundPlayerBase::PlayWithControl(const std::string& cueName, uint32_t controlId, float value) {
    Engine::CuePlayer::SetControl(controlId, value);
    SoundObjectPtr so = PlayBasePan(cueName, 0.0f, 1.0f, 0.0f, 0.0f);
    if (!so) return nullptr;
    Update(so->playback);
    return so;
}

SoundObjectBGMPtr SoundPlayerBGM::Play(const std::string& cueName, float volume, float fadeTime, float pitch,
                                       float effectLevel) {
    return StartBGM(*this, cueName, volume, fadeTime, pitch, effectLevel, nullptr);
}

void SoundPlayerBGM::Stop(const std::string& cueName, float fadeTime) {
    // The fade time is set before the stop that is to use it. With 0 the sound is stopped by force
    // instead.
    SetFadeOutTime(static_cast<int>(fadeTime * 1000.0f));
    if (SoundObjectPtr so = Find(cueName)) so->Stop(fadeTime == 0.0f);
}

void SoundPlayerBGM::Stop(const SoundObjectBGMPtr& so) {
    if (so) so->Stop(true);
}

SoundObjectBGMPtr SoundPlayerBGM::GetSoundObject(int index) const {
    for (const SoundObjectPtr& so : soundObjectLists) {
        if (so->Index == index) return std::dynamic_pointer_cast<SoundObjectBGM>(so);
    }
    return nullptr;
}

// CueSoundController::Update copies soundParameter.volume over the object's Volume every frame, so
// a value written to Volume alone would be lost. Setting nextVolume as well leaves no different
// target for a change of volume to head for.
void SoundPlayerBGM::UpdateVolumeAll(float volume) {
    for (const SoundObjectPtr& so : soundObjectLists) {
        if (auto bgm = std::dynamic_pointer_cast<SoundObjectBGM>(so)) {
            bgm->soundParameter.volume = volume;
            bgm->soundParameter.nextVolume = volume;
        }
    }
}

// --- controller ---

std::string CueSoundController::DefaultDecrypterKey() { return OVANI_SOUND_DECRYPTER_KEY; }

// A repeated call does nothing, so DecrypterKey has to be set before the first one. The engine is
// initialized before the players, which are constructed on it.
void CueSoundController::Initialize() {
    if (IsInit) return;
    Engine::Debug::Log("[Sound] サウンドミドルウェアを初期化します");
    Engine::AudioEngine& engine = Engine::AudioEngine::Current();
    Engine::AudioInitSettings settings;
    settings.decrypterKey = DecrypterKey;
    settings.authenticationFile = "material";
    settings.projectConfiguration = "Ovani.acf";
    engine.Initialize(settings);
    playerBGM = std::make_unique<SoundPlayerBGM>(engine);
    playerSE = std::make_unique<SoundPlayerSE>(engine);
    playerVoice = std::make_unique<SoundPlayerVoice>(engine);
    playerBgs = std::make_unique<SoundPlayerBgs>(engine);
    IsInit = true;
}

// Each control name keeps one value per category, and a later call replaces it. Before Initialize
// there is no player to hold the value, so the call has no effect; the same goes for
// SoundType::Invalid.
void CueSoundController::SetCategoryControl(SoundType category, const std::string& controlName, float value) {
    SoundPlayerBase* player = nullptr;
    switch (category) {
        case SoundType::BGM: player = playerBGM.get(); break;
        case SoundType::SE: player = playerSE.get(); break;
        case SoundType::Voice: player = playerVoice.get(); break;
        case SoundType::Bgs: player = playerBgs.get(); break;
        case SoundType::Invalid: break;
    }
    // Playing sounds take it with the next frame's update, new ones from their start.
    if (player) player->categoryControls[controlName] = value;
}

void CueSoundController::Mute(bool mute) {
    if (!IsInit) return;
    playerBGM->masterVolume = mute ? 0.0f : MasterBGMVolume;
    playerSE->masterVolume = mute ? 0.0f : MasterSEVolume;
    playerVoice->masterVolume = mute ? 0.0f : MasterVoiceVolume;
    playerBgs->masterVolume = mute ? 0.0f : MasterBgsVolume;
}

// Gives the controller's own setting, which Mute leaves untouched. Invalid gives 1.0, which
// changes nothing when multiplied.
float CueSoundController::GetMasterVolume(SoundType type) const {
    switch (type) {
        case SoundType::BGM: return MasterBGMVolume;
        case SoundType::SE: return MasterSEVolume;
        case SoundType::Voice: return MasterVoiceVolume;
        case SoundType::Bgs: return MasterBgsVolume;
        case SoundType::Invalid: break;
    }
    return 1.0f;
}

void CueSoundController::Update() {
    // playerBGM is tested as well because DestoryPlayers removes the players while IsInit stays
    // true.
    if (!IsInit || !playerBGM) return;
    // The master volumes have to be in place before UpdatePlayback, which multiplies them into
    // each object's volume.
    playerBGM->masterVolume = MasterBGMVolume;
    playerSE->masterVolume = MasterSEVolume;
    playerVoice->masterVolume = MasterVoiceVolume;
    playerBgs->masterVolume = MasterBgsVolume;
    const float dt = Engine::Time::deltaTime();
    playerBGM->UpdatePlayback(dt);
    // The loop runs over a copy of the list, so a tempo handler that starts or stops a BGM cannot
    // invalidate the iteration, and each object stays alive until its turn is over.
    for (const SoundObjectPtr& so : std::vector<SoundObjectPtr>(playerBGM->soundObjectLists)) {
        if (auto bgm = std::dynamic_pointer_cast<SoundObjectBGM>(so)) {
            bgm->soundParameter.Update(dt);
            // UpdatePlayback has already run for BGM in this frame, so a volume change made here
            // is heard from the next frame's update.
            bgm->Volume = bgm->soundParameter.volume;
        }
    }
    playerVoice->UpdatePlayback(dt);
    playerSE->UpdatePlayback(dt);
    playerBgs->UpdatePlayback(dt);
}

// The bool argument is ignored. The BGM starts at volume 1, and passing this connects its tempo
// events to the controller's OnTempoEvent.
SoundObjectBGMPtr CueSoundController::PlayBGM(const std::string& cueName, bool, float fadeTime) {
    return StartBGM(*playerBGM, cueName, 1.0f, fadeTime, 0.0f, 0.0f, this);
}

void CueSoundController::StopBGM(const std::string& cueName, float fadeTime) {
    playerBGM->SetFadeOutTime(static_cast<int>(fadeTime * 1000.0f));
    if (SoundObjectPtr so = playerBGM->Find(cueName)) so->Stop(fadeTime == 0.0f);
}

void CueSoundController::SetBGMPitch(const std::string& cueName, float pitch) {
    if (auto bgm = std::dynamic_pointer_cast<SoundObjectBGM>(playerBGM->Find(cueName))) bgm->Pitch = pitch;
}

// Goes through soundParameter, since Update would overwrite a value written directly to Volume.
// Does nothing if the cue is not in the list.
void CueSoundController::SetBGMVolume(const std::string& cueName, float volume, float time) {
    if (auto bgm = std::dynamic_pointer_cast<SoundObjectBGM>(playerBGM->Find(cueName)))
        bgm->soundParameter.SetVolume(volume, time);
}

// 0 means either a silent BGM or one that is not in the list; the result does not tell them apart.
float CueSoundController::GetBGMVolume(const std::string& cueName) const {
    auto bgm = std::dynamic_pointer_cast<SoundObjectBGM>(playerBGM->Find(cueName));
    return bgm ? bgm->soundParameter.volume : 0.0f;
}

void CueSoundController::SetSection(const SoundObjectBGMPtr& so, int startBar, int mtBeat, int mtBar, double tempo) {
    if (!so) return;
    // A plain pointer is passed because soundParameter is part of the object itself; a shared
    // pointer stored there would keep the object alive for good.
    so->soundParameter.SetSoundObject(so.get());
    so->soundParameter.SetSection(startBar, mtBeat, mtBar, tempo);
    // The BGM object can outlive the controller, so the handler holds a Ref and checks it on each
    // event. OnTempoEvent is read when the event fires, so it may be assigned after the music has
    // started.
    Engine::Ref<CueSoundController> self(this);
    so->soundParameter.OnTempoEvent = [self](SoundParameter& p, CallBackTiming timing) {
        if (CueSoundController* c = self.get(); c && c->OnTempoEvent) c->OnTempoEvent(p, timing);
    };
}

// Removes the handler together with the section, so tempo events come again only after another
// SetSection.
void CueSoundController::ClearSection(const SoundObjectBGMPtr& so) {
    if (!so) return;
    so->soundParameter.OnTempoEvent = nullptr;
    so->soundParameter.ClearSection();
}

std::optional<BGMTiming> CueSoundController::JustTiming(const SoundObjectBGMPtr& so) const {
    if (!so) return std::nullopt;
    return so->soundParameter.Just();
}

float CueSoundController::MusicalTime(const SoundObjectBGMPtr& so) const {
    return so ? so->soundParameter.MusicalTime() : 0.0f;
}

void CueSoundController::DestoryPlayers() {
    playerBGM.reset();
    playerSE.reset();
    playerVoice.reset();
    playerBgs.reset();
}

}  // namespace Framework::Sound
