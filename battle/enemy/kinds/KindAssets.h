#pragma once
// What kinds named after their asset share: the clip names "anm_<asset><suffix>" of their
// templates and the hashes they ask for, and the world's effect manager.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "battle/enemy/kinds/EnemyClipTemplate.h"
#include "engine/core/RecycledFrames.h"

namespace Ovani {
class ObjectBaseController;
}
namespace Ovani::Network::Ports {
class IEffectManager;
}

namespace Ovani::Battle::KindAssets {

// The hash of the clip "anm_<asset><suffix>", made when asked for.
int32_t ClipHash(const char* asset, const char* suffix);

// The hashes a kind asks for every frame, each made once per asset and suffix (both string
// literals, so their addresses name them), so that the frame allocates nothing.
class ClipHashes {
public:
    int32_t Get(const char* asset, const char* suffix) const;

private:
    struct Entry {
        const char* asset;
        const char* suffix;
        int32_t hash;
    };
    // In recycled storage: each pooled object of a kind keeps its own list, made again each battle.
    mutable Engine::RecycledFrames::Vector<Entry> entries_;
};
// A template's clips: each suffix's clip "anm_<asset><suffix>" at its length and loop, formatted
// once in the process for each asset and list of suffixes and kept for the process's life.
const std::vector<EnemyKindTemplates::Clip>& Clips(const char* asset, std::initializer_list<EnemyKindTemplates::Clip> suffixes);
// The world's effect manager, or null.
Network::Ports::IEffectManager* Effects(const ObjectBaseController& object);

}  // namespace Ovani::Battle::KindAssets
