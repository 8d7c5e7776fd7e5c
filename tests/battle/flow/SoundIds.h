#pragma once
// The battle's one-shot sounds by id, and its voices' cue names, in the order played (neither
// makes a sound).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/ports/BattleSoundPorts.h"

namespace battle_test {

class SoundIds final : public Ovani::Battle::Ports::IBattleSound {
public:
    std::vector<int32_t> played;
    void PlaySEOneShot(Ovani::SoundID id, float, float) override { played.push_back(static_cast<int32_t>(id)); }
    std::vector<std::string> voices;
    uint64_t PlayVoice(const std::string& cue, float) override {
        voices.push_back(cue);
        return 0;
    }
    bool IsPlayVoice(uint64_t) const override { return false; }
    long Count(int32_t id) const { return static_cast<long>(std::count(played.begin(), played.end(), id)); }
};

}  // namespace battle_test
