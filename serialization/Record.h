#pragma once
// The member table of a record: one declaration next to the record's fields, from which the
// record formatters build both their member list and their key table, so the two cannot
// drift apart. A record lists its members in declaration order:
//
//   struct SaveRecord : SaveBase {
//       uint32_t Id = 0;
//       int32_t level = 0;
//       std::optional<std::string> Name;   // an automatically implemented property
//       OVANI_RECORD(SaveRecord,
//           Field("Id", &SaveRecord::Id),
//           Field("level", &SaveRecord::level, Private),
//           AutoProperty("Name", &SaveRecord::Name),
//           Base<SaveBase>())
//   };
//
// The table and OVANI_RECORD are declared in engine/core/Members.h, so that the engine's JSON
// (engine/json) reads the same list; this header adds what only the MessagePack formatters know.
// OVANI_KEYED_RECORD marks the record KeyedContract: it is written by member keys (Key("..."))
// instead of field names. The mark counts only on the record's own declaration; a record
// derived from a keyed record without its own mark is written by field names.
#include <type_traits>

#include "engine/core/Members.h"

namespace Ovani::MessagePack {

// The member table lives in the engine (engine/core/Members.h), which the engine's JSON reads
// too; these names keep the record formatters' spelling of it.
using ::Engine::MemberKey;
namespace RecordDecl = ::Engine::RecordDecl;

template <class T>
concept HasRecordMembers = ::Engine::HasRecordMembers<T>;

// Declared with OVANI_PACKABLE (Packable.h): a decimal-key record that writes itself through
// its own Pack and Unpack, never through the field-name formatters.
template <class T>
concept HasPackableMembers = requires { typename T::OvaniPackableType; };

// KeyedContract on T's own declaration.
template <class T>
constexpr bool IsKeyedContract() {
    if constexpr (requires { typename T::OvaniKeyedContractType; }) {
        return std::is_same_v<typename T::OvaniKeyedContractType, T>;
    } else {
        return false;
    }
}

}  // namespace Ovani::MessagePack

#define OVANI_KEYED_RECORD(Self, ...)                                    \
    OVANI_RECORD(Self, __VA_ARGS__);                                     \
    using OvaniKeyedContractType = Self
