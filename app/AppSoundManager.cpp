/*
 * Turns sound identifiers into cue names by table lookup and carries out the manager calls that
 * need more than a plain forward. Awake raises and OnDestroy lowers a count kept in the world,
 * which answers whether a manager is present. Initialize starts the controller, then installs one
 * tempo handler that passes each event on to the subscriber list. Playing, stopping and reading
 * the volume of the current BGM all work on the one remembered BGM object. PlayBGM, the stop-all
 * calls and SetupMasterVolume use the controller unchecked, so it must be set before they are
 * called.
 */
#include "app/AppSoundManager.h"

#include <algorithm>

#include "app/AppSoundManagerPresence.h"
#include "app/SoundCueNames.h"
#include "app/settings/GameSettings.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

namespace {

template <class Id>
struct Named {
    Id id;
    const char* name;
};

// A BGMID member without a row here still compiles, but CueNameOf then returns its digits instead
// of its name.
constexpr Named<BGMID> kBgmNames[] = {
    {BGMID::Invalid, "Invalid"},
    {BGMID::bgm_home_noon, "bgm_home_noon"},
    {BGMID::bgm_home_night, "bgm_home_night"},
    {BGMID::bgm_title, "bgm_title"},
    {BGMID::bgm_gacha, "bgm_gacha"},
    {BGMID::bgm_home_noon_xmas, "bgm_home_noon_xmas"},
    {BGMID::bgm_home_night_xmas, "bgm_home_night_xmas"},
    {BGMID::bgm_stg_clear, "bgm_stg_clear"},
};

constexpr Named<SoundID> kSoundNames[] = {
    {SoundID::Invalid, "Invalid"},
    {SoundID::se_sys_tap01, "se_sys_tap01"},
    {SoundID::se_sys_cancel, "se_sys_cancel"},
    {SoundID::se_sys_tap02, "se_sys_tap02"},
    {SoundID::se_sys_footer, "se_sys_footer"},
    {SoundID::se_sliding, "se_sliding"},
    {SoundID::se_vorch_shot, "se_vorch_shot"},
    {SoundID::se_normal_shot, "se_normal_shot"},
    {SoundID::se_swing_miss, "se_swing_miss"},
    {SoundID::se_foot_man_beach, "se_foot_man_beach"},
    {SoundID::se_btl_card_come, "se_btl_card_come"},
    {SoundID::se_btl_card_get, "se_btl_card_get"},
    {SoundID::se_serve_shot_guide, "se_serve_shot_guide"},
    {SoundID::se_serve_cancel, "se_serve_cancel"},
    {SoundID::se_sp_gauge_max, "se_sp_gauge_max"},
    {SoundID::se_change_clap_gd, "se_change_clap_gd"},
    {SoundID::se_wave_clear, "se_wave_clear"},
    {SoundID::se_stg_clear, "se_stg_clear"},
    {SoundID::se_lose, "se_lose"},
    {SoundID::se_continue, "se_continue"},
    {SoundID::se_game_over, "se_game_over"},
    {SoundID::se_phase_player_turn, "se_phase_player_turn"},
    {SoundID::se_phase_last_challenge, "se_phase_last_challenge"},
    {SoundID::se_phase_enemy_turn, "se_phase_enemy_turn"},
    {SoundID::se_warning, "se_warning"},
    {SoundID::se_change_bumps_gd, "se_change_bumps_gd"},
    {SoundID::bgs_stadium_aud_skill_normal, "bgs_stadium_aud_skill_normal"},
    {SoundID::bgs_stadium_aud_skill_last, "bgs_stadium_aud_skill_last"},
    {SoundID::bgs_stadium_aud_wave_clear, "bgs_stadium_aud_wave_clear"},
    {SoundID::bgs_stadium_aud_stg_end, "bgs_stadium_aud_stg_end"},
    {SoundID::bgs_stadium_aud_result_win_loop, "bgs_stadium_aud_result_win_loop"},
    {SoundID::bgs_stadium_aud_bad, "bgs_stadium_aud_bad"},
    {SoundID::manga_read_start, "manga_read_start"},
    {SoundID::manga_read_end, "manga_read_end"},
    {SoundID::ingame_tutorial_dialog_in, "ingame_tutorial_dialog_in"},
    {SoundID::ingame_tutorial_dialog_out, "ingame_tutorial_dialog_out"},
};

// Scans the table in order and returns the first match. A value with no row falls through to its
// digits: SoundID 75 gives "75", while 70 gives "se_sys_tap01".
template <class Id, size_t N>
std::string NameIn(const Named<Id> (&names)[N], Id id) {
    for (const auto& n : names) {
        if (n.id == id) return n.name;
    }
    return std::to_string(static_cast<int32_t>(id));
}

// The managers of one world that have woken and are not yet destroyed (a manager that never woke
// gets no OnDestroy either).
struct AwakeManagers {
    // A count rather than a flag: if two managers wake and one is destroyed, 1 remains and the
    // presence answer stays true.
    int count = 0;
};

// Prefers the component's own world, so that waking and destruction change the same count even
// when another world is current.
Engine::World& WorldOf(const Engine::Component& c) {
    Engine::SceneObject* o = c.sceneObject();
    return o ? o->world() : Engine::World::Current();
}

}  // namespace

bool AnyAppSoundManagerAwake() {
    Engine::World* world = Engine::World::CurrentOrNull();
    // No current world and no counter in it both read as "none awake".
    const AwakeManagers* awake = world ? world->FindOptional<AwakeManagers>() : nullptr;
    return awake && awake->count > 0;
}

std::string CueNameOf(BGMID id) { return NameIn(kBgmNames, id); }
std::string CueNameOf(SoundID id) { return NameIn(kSoundNames, id); }

// Must agree with NameIn, so it walks the same table and stops at the same first match; an id
// without a row is true at once.
bool CueNameIsItsNumber(SoundID id) {
    for (const auto& n : kSoundNames) {
        // The right side is a std::string, so this compares text, not pointers: "se_sys_tap01"
        // against "70" is false.
        if (n.id == id) return n.name == std::to_string(static_cast<int32_t>(id));
    }
    return true;
}

bool AppSoundManager::IsInit() {
    AppSoundManager* self = Instance();
    return self && self->soundController && self->soundController->IsInit;
}

void AppSoundManager::Initialize() {
    AppSoundManager* self = Instance();
    if (!self || !self->soundController) {
        Engine::Debug::LogError("[Sound] 初期化できません");
        return;
    }
    self->soundController->Initialize();
    // Subscriptions added while there was no controller are already in the list; this is what
    // starts their delivery.
    self->HookTempoEvents();
}

void AppSoundManager::Awake() {
    // Counted before the base class wakes, so presence already reads true during that call.
    ++WorldOf(*this).Get<AwakeManagers>().count;
    SingletonComponent::Awake();
    if (sceneObject()) Engine::DontDestroyOnLoad(sceneObject());
}

void AppSoundManager::OnDestroy() {
    // A world being torn down may have dropped the count already.
    if (auto* awake = WorldOf(*this).FindOptional<AwakeManagers>()) --awake->count;
    SingletonComponent::OnDestroy();
    if (soundController && soundController->playerBGM) StopBGM(0.0f);  // a destroyed controller reads as none
}

AppSoundManager::SoundObjectBGMPtr AppSoundManager::PlayBGM(const std::string& cueName, bool loop, float fadeTime) {
    // Replaces the remembered object whatever comes back; after a null result StopBGM(fadeTime)
    // does nothing and GetCurrentBGMVolume returns 0.
    currentBGMObject = soundController->PlayBGM(cueName, loop, fadeTime);
    return currentBGMObject;
}

void AppSoundManager::StopBGM(float fadeTime) {
    // Stops by cue name and keeps the object remembered, so later calls still ask the controller
    // about that cue.
    if (currentBGMObject) soundController->StopBGM(currentBGMObject->CueName(), fadeTime);
}

float AppSoundManager::GetCurrentBGMVolume() const {
    return currentBGMObject ? soundController->GetBGMVolume(currentBGMObject->CueName()) : 0.0f;
}

void AppSoundManager::StopSEAll(float) { soundController->StopSEAll(0.0f); }
// The fade argument is ignored here as well, and 0 is passed on.
void AppSoundManager::StopBgsAll(float) { soundController->StopBgsAll(0.0f); }

std::optional<Framework::Sound::BGMTiming> AppSoundManager::JustTiming(const SoundObjectBGMPtr& so) const {
    if (!soundController) return std::nullopt;
    return soundController->JustTiming(so);
}

float AppSoundManager::MusicalTime(const SoundObjectBGMPtr& so) const {
    return soundController ? soundController->MusicalTime(so) : 0.0f;
}

// Assigning replaces the previous handler, so repeated calls never deliver an event twice. The
// handler reads the list when an event arrives, so it needs no renewal after a change to the list.
void AppSoundManager::HookTempoEvents() {
    if (!soundController) return;
    // The controller raises one event; subscribers are walked over a copy so that one may add
    // or remove subscriptions (its own included) while it is called.
    soundController->OnTempoEvent = [this](Framework::Sound::SoundParameter& p, Framework::Sound::CallBackTiming t) {
        // The copied shared pointers keep a handler alive if it is removed during the walk. It is
        // still called in this round, and one added now waits for the next event.
        const std::vector<TempoCallback> snapshot = tempoCallbacks_;
        for (const TempoCallback& c : snapshot) {
            // The pointer may hold an empty std::function, and calling that would throw.
            if (c && *c) (*c)(p, t);
        }
    };
}

void AppSoundManager::AddTempoEvent(const TempoCallback& callback) {
    if (!callback) return;
    // Hooked on each add, so a controller set since the last call gets the handler too.
    HookTempoEvents();
    tempoCallbacks_.push_back(callback);
}

// Compares pointers, not handler contents, and removes the newest matching entry; an unknown
// callback changes nothing.
void AppSoundManager::RemoveTempoEvent(const TempoCallback& callback) {
    auto it = std::find(tempoCallbacks_.rbegin(), tempoCallbacks_.rend(), callback);
    // A reverse iterator's base() lies one past its element, hence the step first. Removing A from
    // [A, B, A] finds index 2, next(it).base() points at index 2, and [A, B] is left.
    if (it != tempoCallbacks_.rend()) tempoCallbacks_.erase(std::next(it).base());
}

void AppSoundManager::ClearTempoEvent() { tempoCallbacks_.clear(); }

void AppSoundManager::SetupMasterVolume() {
    // Lives to the end of the function, so the reference below stays valid when no settings are
    // set.
    const GameSettings defaults;
    const GameSettings& s = settings ? *settings : defaults;
    soundController->MasterBGMVolume = s.MasterBGMVolume;
    soundController->MasterSEVolume = s.MasterSEVolume;
    soundController->MasterVoiceVolume = s.MasterVoiceVolume;
    soundController->MasterBgsVolume = s.MasterBgsVolume;
}

}  // namespace Ovani
