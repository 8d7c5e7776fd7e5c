#include "battle/player/ObjectRandomPlaySE.h"

#include <fmt/format.h>

#include <deque>
#include <mutex>

#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "net/ports/BattlePorts.h"

namespace Ovani::Battle {

namespace {
bool IsTutorialPlay() {
    auto* director = Engine::World::Current().Find<Network::Ports::IBattleDirector>();
    return director && director->isTutorialPlay();
}
}  // namespace

namespace {

struct FormattedCue {
    int characterId;
    std::string category;
    int variant;
    std::string name;
};

}  // namespace

const std::string& ObjectRandomPlaySE::CueName(int characterId, const std::string& category, int variant) {
    // A character speaks a few dozen lines at most, so a walk finds one. The entries never move
    // (a deque grows at its end), and a battle on another thread may ask at the same time.
    static std::mutex mutex;
    static std::deque<FormattedCue> formatted;
    const std::lock_guard<std::mutex> lock(mutex);
    for (const FormattedCue& cue : formatted) {
        if (cue.characterId == characterId && cue.variant == variant && cue.category == category) return cue.name;
    }
    return formatted
        .emplace_back(FormattedCue{characterId, category, variant, fmt::format("vch_001{:02d}_{}_{:02d}", characterId, category, variant)})
        .name;
}

const std::string& ObjectRandomPlaySE::GetPlayCue(int characterId, int index) const {
    // Which line is said is a look of this client's own: a voice plays where the player's state
    // changes on this client, at its own time, so it keeps off the room's shared sequence.
    const int r = Engine::PresentationRandom::Current().Range(0, itemNum > 0 ? itemNum : 1);
    int variant = index != 0 ? index : r + 1;
    if (IsTutorialPlay()) variant = 1;
    return CueName(characterId, category, variant);
}

const std::string& ObjectRandomPlaySE::GetPlayInOrderCue(int characterId) {
    if (IsTutorialPlay()) return CueName(characterId, category, 1);
    const int variant = playIndex + 1;
    playIndex = itemNum > 0 && playIndex + 1 < itemNum ? playIndex + 1 : 0;
    return CueName(characterId, category, variant);
}

}  // namespace Ovani::Battle
