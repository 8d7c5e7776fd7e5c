// The codecs of the stage and wave tables, their entry into the generated resolver, and the
// decoding of a wave asset with its limits.
#include "net/room/tables/WaveTables.h"

#include <fmt/format.h>

#include <mutex>

#include "framework/extensions/OptionalList.h"
#include "serialization/Lz4Block.h"
#include "serialization/MapRecordCodec.h"
#include "serialization/MessagePackError.h"
#include "serialization/ReadLengthLimit.h"
#include "serialization/resolvers/GeneratedResolver.h"

namespace Ovani::Table {

namespace MP = Ovani::MessagePack;

// Id 12 gives "Wave/12.bytes".
std::string WaveAssetAddress(uint32_t enemyPositionId) { return fmt::format("Wave/{}.bytes", enemyPositionId); }

// Can be called before each decode: call_once runs the body a single time, and a thread that
// arrives meanwhile waits until the registration is complete.
void RegisterWaveTableFormatters() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterRoomEventFormatters();
        GeneratedResolver::RegisterMapRecord<
            MoveParam, MoveParamItem, EnemyTurnAttackParam, EnemyTurnAttackInfo, EnemyActiveAttackInfo, EnemyObstacleInfo,
            EnemyObjectGrandchildIDInfo, EnemyObjectChildIDInfo, EnemyObjectIDInfo, EnemyPositionRoot::EnemyObjectParam,
            EnemyPositionRoot::RandomIndexParam, EnemyPositionRoot, EnemyPositionTableEntity, EnemyPositionTable,
            PlacementObjectItem, PlacementObjectTable, SkillItemRoot, SupplyItemRoot, SupplyItemPositionTableEntity,
            SupplyItemPositionTable, WaveItem, WaveData>();
        // Lists used as values of their own are registered apart from their element records.
        GeneratedResolver::RegisterMapList<std::vector<WaveItem>, std::vector<EnemyPositionTableEntity>,
                                           std::vector<SupplyItemPositionTableEntity>>();
    });
}

namespace {

// The largest expanded wave run a thread keeps for the next wave (a wave asset is a few kilobytes).
constexpr size_t kKeptWavePlainBytes = size_t{256} << 10;

// The expanded length a wrapped asset states, read before anything is allocated for it.
int64_t StatedLength(std::span<const uint8_t> b) {
    // `at` becomes the offset just past the MessagePack extension header. The fixed-size forms
    // have a marker and a type byte (2); the others add a length of one, two or four bytes (3, 4,
    // 6). Reading b[0] relies on the caller having refused empty input.
    size_t at = 0;
    switch (b[0]) {
        case 0xd4: case 0xd5: case 0xd6: case 0xd7: case 0xd8: at = 2; break;
        case 0xc7: at = 3; break;
        case 0xc8: at = 4; break;
        case 0xc9: at = 6; break;
        default: return -1;
    }
    // Five bytes are needed from `at` on: the int32 marker 0xd2 and four bytes, highest first. For
    // example d2 00 00 10 00 states 4096.
    if (b.size() < at + 5 || b[at] != 0xd2) throw MP::InvalidDataError("wave asset: the wrap states no length");
    const uint32_t n = (uint32_t{b[at + 1]} << 24) | (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 3]} << 8) | b[at + 4];
    // Going through int32_t turns a length with the top bit set into a negative number, which the
    // caller refuses just as it refuses the -1 for an unexpected marker.
    return static_cast<int32_t>(n);
}

// An absent list passes, and so does one of exactly maxListLength entries. The name goes into the
// error, so that it tells which list of the wave was too long.
template <class T>
void CheckList(const std::optional<std::vector<T>>& list, const char* name, const WaveLimits& limits) {
    if (list && list->size() > limits.maxListLength) {
        throw MP::InvalidDataError(fmt::format("wave asset: {} holds {} entries, more than {}", name, list->size(), limits.maxListLength));
    }
}

void CheckMoves(const std::optional<MoveParamItem>& item, const WaveLimits& limits) {
    if (item) CheckList(item->MoveParams, "MoveParams", limits);
}

// Walks the decoded wave from its own lists down to those of the enemy slots, and throws at the
// first list that is too long. A list added to one of these records needs its line here to be
// reported by name.
void CheckLimits(const WaveItem& w, const WaveLimits& limits) {
    CheckList(w.BossWaveAddGroupIndexes, "BossWaveAddGroupIndexes", limits);
    CheckList(w.BossObjectIDArray, "BossObjectIDArray", limits);
    CheckList(w.GroupIndexes, "GroupIndexes", limits);
    if (w.SkillItemRoot) CheckList(w.SkillItemRoot->Positions, "SkillItemRoot.Positions", limits);
    if (w.SupplyItemPositionTable) {
        CheckList(w.SupplyItemPositionTable->_list, "SupplyItemPositionTable", limits);
        for (const auto& e : Framework::Items(w.SupplyItemPositionTable->_list)) {
            CheckList(e.SupplyItemRoots, "SupplyItemRoots", limits);
            for (const auto& r : Framework::Items(e.SupplyItemRoots)) CheckList(r.Positions, "Positions", limits);
        }
    }
    if (w.PlacementObjectTable) {
        CheckList(w.PlacementObjectTable->PlacementObjectItems, "PlacementObjectItems", limits);
        for (const auto& p : Framework::Items(w.PlacementObjectTable->PlacementObjectItems)) {
            CheckMoves(p.MoveParamItemValue, limits);
        }
    }
    // Ends the whole function when the wave has no enemy positions, so checks on other parts of
    // the wave belong above this line.
    if (!w.EnemyPositionTable || !w.EnemyPositionTable->_list) return;
    CheckList(w.EnemyPositionTable->_list, "EnemyPositionTable", limits);
    for (const auto& group : *w.EnemyPositionTable->_list) {
        CheckList(group.PositionRoots, "PositionRoots", limits);
        if (!group.PositionRoots) continue;
        for (const auto& root : *group.PositionRoots) {
            CheckList(root.EnemyObjectParams, "EnemyObjectParams", limits);
            CheckList(root.RandomIndexArray, "RandomIndexArray", limits);
            for (const auto& slot : Framework::Items(root.EnemyObjectParams)) {
                CheckMoves(slot.MoveParamItemValue, limits);
            }
            // Skips the rest of this root, so checks that don't need the info have to come before
            // it.
            if (!root.ObjectIDInfo) continue;
            const auto& info = *root.ObjectIDInfo;
            CheckList(info.TurnAttackInfoArray, "TurnAttackInfoArray", limits);
            CheckList(info.EnemyObstacleTableIDArray, "EnemyObstacleTableIDArray", limits);
            CheckList(info.ObstacleInfoArray, "ObstacleInfoArray", limits);
            CheckList(info.ChildObjectArray, "ChildObjectArray", limits);
            CheckList(info.ActiveAttackInfoArray, "ActiveAttackInfoArray", limits);
            CheckList(info.ReserveEnemyObstacleIDs, "ReserveEnemyObstacleIDs", limits);
            for (const auto& child : Framework::Items(info.ChildObjectArray)) {
                CheckList(child.GrandchildObjectArray, "GrandchildObjectArray", limits);
            }
        }
    }
}

}  // namespace

// Starts from a fresh record. The overload below fills the caller's own record instead, which lets
// it be reused from wave to wave.
WaveItem DecodeWaveItem(std::span<const uint8_t> bytes, const WaveLimits& limits) {
    WaveItem wave;
    DecodeWaveItem(bytes, wave, limits);
    return wave;
}

// Runs from the cheapest test to the dearest: the size of the input, the stated length of a
// wrapped asset, the list headers during the read, then the lists of the finished wave. `into` is
// written before the last of these, so after a throw its content must not be used as a wave.
void DecodeWaveItem(std::span<const uint8_t> bytes, WaveItem& into, const WaveLimits& limits) {
    // Comes first so that the records' formatters are registered before anything is read.
    RegisterWaveTableFormatters();
    if (bytes.empty()) throw MP::TruncatedDataError("wave asset: no bytes");
    if (bytes.size() > limits.maxBytes) {
        throw MP::InvalidDataError(fmt::format("wave asset: {} bytes, more than {}", bytes.size(), limits.maxBytes));
    }
    // Every list is bounded while it is read, at its header: a small asset of one huge list of
    // empty elements is refused before it costs memory.
    const MP::ReadLengthLimit listLimit(limits.maxListLength);
    // As the record's formatter reads it: a nil is the record with every member zero.
    const auto read = [&into](std::span<const uint8_t> plain) {
        Framework::MsgPackReader r(plain);
        // Assigning a new record also clears what a reused `into` held from an earlier wave.
        if (r.IsNil()) {
            into = WaveItem{};
            return;
        }
        Framework::Serialize::detail::ReadMapValue(r, into);
    };
    if (MP::Lz4Block::IsWrapped(bytes)) {
        // Unwrap below is given the codec's general cap, not the wave's limit, so the stated
        // length has to be held against maxBytes here, before the expansion.
        const int64_t stated = StatedLength(bytes);
        // The negative test must come before the cast, which would turn -1 into a huge unsigned
        // number.
        if (stated < 0 || static_cast<uint64_t>(stated) > limits.maxBytes) {
            throw MP::InvalidDataError(fmt::format("wave asset: the wrap states {} bytes, more than {}", stated, limits.maxBytes));
        }
        // Expanded into this thread's kept run, written over by each wave: a wave's load takes no
        // new block for it. A run far larger than a wave's usual one is not kept.
        thread_local MP::ByteBuffer plain;
        MP::Lz4Block::Unwrap(bytes, MP::Lz4Block::kMaxUncompressedSize, plain);
        read(plain);
        // Swapping with an empty temporary gives the memory back, where clear() would leave the
        // capacity in place. It has to follow the read, which works on these bytes. A capacity of
        // exactly 262144 bytes is still kept.
        if (plain.capacity() > kKeptWavePlainBytes) MP::ByteBuffer().swap(plain);
    } else {
        read(bytes);
    }
    CheckLimits(into, limits);
}

}  // namespace Ovani::Table

// These stand outside the namespace and so name each record in full. They are the same 22 records,
// in the same order, as in RegisterMapRecord above; a new record belongs in both lists.
OVANI_MAP_RECORD_DEFINE(Ovani::Table::MoveParam)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::MoveParamItem)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::EnemyTurnAttackParam)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::EnemyTurnAttackInfo)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::EnemyActiveAttackInfo)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::EnemyObstacleInfo)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::EnemyObjectGrandchildIDInfo)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::EnemyObjectChildIDInfo)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::EnemyObjectIDInfo)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::EnemyPositionRoot::EnemyObjectParam)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::EnemyPositionRoot::RandomIndexParam)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::EnemyPositionRoot)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::EnemyPositionTableEntity)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::EnemyPositionTable)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::PlacementObjectItem)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::PlacementObjectTable)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::SkillItemRoot)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::SupplyItemRoot)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::SupplyItemPositionTableEntity)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::SupplyItemPositionTable)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::WaveItem)
OVANI_MAP_RECORD_DEFINE(Ovani::Table::WaveData)
