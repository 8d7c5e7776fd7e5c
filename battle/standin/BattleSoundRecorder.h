#pragma once
// The battle's sounds, recorded instead of played, for a world without the application's sound
// manager: every request as a line "Name(args)" in the order asked ("SE(20004)",
// "Voice(vch_00101_shot_sp_start_01)", "Bgs(500008)", "BGM(bgm_stg_x)", "BGMVolume(0.3,0.4)",
// "SELoop(30000)", "SELoopVolume(30000,0)", "StopSELoop(30000)", "StopBGM(0.5)"). Music cues
// play when `musicCues` lists them (all do while it is empty); a volume change lands at once.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/ports/BattleSoundPorts.h"
#include "battle/standin/CallLog.h"

namespace Engine {
class World;
}

namespace Ovani::Battle {

class BattleSoundRecorder final : public Ports::IBattleSound, public Ports::IBattleAmbience, public Ports::IBattleMusic {
public:
    CallLog calls;
    std::vector<std::string> musicCues;

    // Gives the world this recorder as its three sound seams.
    static std::shared_ptr<BattleSoundRecorder> ProvideTo(Engine::World& world);

    // The lines that start with `prefix`, in order.
    std::vector<std::string> With(const std::string& prefix) const;
    // How many lines equal `line`.
    int Count(const std::string& line) const;

    void PlaySEOneShot(SoundID soundId, float pan, float volume) override;
    uint64_t PlayVoice(const std::string& cueName, float pan) override;
    bool IsPlayVoice(uint64_t /*voice*/) const override { return false; }
    void StopBGM(float fadeTime) override;
    void PlayBgs(SoundID soundId, float volume) override;
    bool PlayBGM(const std::string& cueName, bool loop, float fadeTime) override;
    void SetBGMVolume(const std::string& cueName, float volume, float time) override;
    bool IsPlayBGM(const std::string& cueName) const override { return playing_ == cueName && !cueName.empty(); }
    float GetBGMVolume(const std::string& cueName) const override { return IsPlayBGM(cueName) ? volume_ : 0.0f; }
    void StopBGM(const std::string& cueName, float fadeTime) override;
    uint64_t PlaySELoop(SoundID soundId) override;
    void StopSELoop(uint64_t loop) override;
    float GetSELoopVolume(uint64_t loop) const override;
    void SetSELoopVolume(uint64_t loop, float volume) override;
    // Kept as the latest value of each control, not as lines: a control may move every frame.
    void SetSEControl(const std::string& controlName, float value) override { controls_[controlName] = value; }

    // The loops playing now, by handle.
    const std::map<uint64_t, SoundID>& loops() const { return loops_; }
    // The named controls' latest values; none when never set.
    std::optional<float> Control(const std::string& controlName) const {
        const auto it = controls_.find(controlName);
        return it == controls_.end() ? std::nullopt : std::optional<float>(it->second);
    }

private:
    std::string playing_;
    float volume_ = 1.0f;
    uint64_t next_ = 0;
    std::map<uint64_t, SoundID> loops_;
    std::map<uint64_t, float> loopVolumes_;
    std::map<std::string, float> controls_;
};

}  // namespace Ovani::Battle
