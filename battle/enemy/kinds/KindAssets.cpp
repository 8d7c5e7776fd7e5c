#include "battle/enemy/kinds/KindAssets.h"

#include <fmt/format.h>

#include <cstring>
#include <deque>
#include <mutex>

#include "battle/field/ObjectBaseController.h"
#include "engine/anim/NameHash.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle::KindAssets {

int32_t ClipHash(const char* asset, const char* suffix) {
    // Hashed in its parts, as the animator hashes the joined name: no string is made for it.
    return Engine::NameHash({"anm_", asset, suffix});
}

namespace {

// Every object of a kind asks for the same clips: each hash is made once in the process and the
// objects' own lists take it from here. Keyed by the literals' addresses, like the lists.
int32_t SharedClipHash(const char* asset, const char* suffix) {
    struct Made {
        const char* asset;
        const char* suffix;
        int32_t hash;
    };
    static std::mutex mutex;
    static std::vector<Made> made;
    const std::lock_guard<std::mutex> lock(mutex);
    for (const Made& m : made) {
        if (m.asset == asset && m.suffix == suffix) return m.hash;
    }
    const int32_t hash = ClipHash(asset, suffix);
    made.push_back({asset, suffix, hash});
    return hash;
}

}  // namespace

int32_t ClipHashes::Get(const char* asset, const char* suffix) const {
    for (const Entry& e : entries_) {
        if (e.asset == asset && e.suffix == suffix) return e.hash;
    }
    const int32_t hash = SharedClipHash(asset, suffix);
    // A kind asks for a handful of clips: room for them at the first, not a growth at each.
    if (entries_.empty()) entries_.reserve(8);
    entries_.push_back({asset, suffix, hash});
    return hash;
}

namespace {

// One asset's clips as a template asked for them, with the suffixes that named them.
struct FormattedClips {
    std::string asset;
    std::vector<EnemyKindTemplates::Clip> suffixes;
    std::vector<EnemyKindTemplates::Clip> clips;

    bool Matches(const char* a, std::initializer_list<EnemyKindTemplates::Clip> s) const {
        if (asset != a || suffixes.size() != s.size()) return false;
        auto it = suffixes.begin();
        for (const EnemyKindTemplates::Clip& c : s) {
            if (it->name != c.name || it->length != c.length || it->loop != c.loop) return false;
            ++it;
        }
        return true;
    }
};

}  // namespace

const std::vector<EnemyKindTemplates::Clip>& Clips(const char* asset, std::initializer_list<EnemyKindTemplates::Clip> suffixes) {
    // Every pooled copy of a template is built by its builder, each wave and each battle: the
    // names are formatted at the first build and found again after. The entries never move (a
    // deque grows at its end), and a battle on another thread may ask at the same time.
    static std::mutex mutex;
    static std::deque<FormattedClips> formatted;
    const std::lock_guard<std::mutex> lock(mutex);
    for (const FormattedClips& f : formatted) {
        if (f.Matches(asset, suffixes)) return f.clips;
    }
    FormattedClips& f = formatted.emplace_back();
    f.asset = asset;
    f.suffixes.assign(suffixes.begin(), suffixes.end());
    f.clips.reserve(suffixes.size());
    for (const EnemyKindTemplates::Clip& c : suffixes) f.clips.push_back({fmt::format("anm_{}{}", asset, c.name), c.length, c.loop});
    return f.clips;
}

Network::Ports::IEffectManager* Effects(const ObjectBaseController& object) {
    return object.sceneObject() ? object.sceneObject()->world().Find<Network::Ports::IEffectManager>() : nullptr;
}

}  // namespace Ovani::Battle::KindAssets
