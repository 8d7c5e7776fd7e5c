// Feeds arbitrary bytes to the wave asset decoder, as they come and inside an LZ4 wrap (so that
// the block reader and the tables under it both see them), then asks the decoded tables what a
// battle asks of them. A bad asset may be refused with a MessagePackError; nothing may crash,
// read out of bounds or allocate for a list past its limit.
#include <cstdint>
#include <span>

#include "net/room/tables/WaveTables.h"
#include "serialization/Lz4Block.h"
#include "serialization/MessagePackError.h"
#include "serialization/resolvers/GeneratedResolver.h"

namespace {

namespace T = Ovani::Table;
namespace MP = Ovani::MessagePack;

// The object and skill id lists join the wave with the master tables, which need a client
// world; what is asked here is the wave's own tables.
void Query(const T::WaveItem& wave) {
    (void)wave.IsExistBossObjectIDParam();
    if (wave.PlacementObjectTable) {
        for (int32_t i = -1; i < 4; ++i) (void)wave.PlacementObjectTable->GetItem(i);
    }
    if (!wave.EnemyPositionTable || !wave.EnemyPositionTable->_list) return;
    for (const auto& group : *wave.EnemyPositionTable->_list) {
        if (!group.PositionRoots) continue;
        for (const auto& root : *group.PositionRoots) (void)root.GetEnemyPositionInfo(group.GetID());
    }
}

void Decode(std::span<const uint8_t> bytes) {
    try {
        Query(T::DecodeWaveItem(bytes));
    } catch (const MP::MessagePackError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        Ovani::MessagePackResolverSetup::RegisterResolver();
        return true;
    }();
    (void)registered;
    const std::span<const uint8_t> input(data, size);
    Decode(input);
    if (size > 0) Decode(MP::Lz4Block::Wrap(input));
    return 0;
}
