#pragma once
// Stored records of the shapes the save and backup files hold: every member kind the stored
// records' resolver chain serves (enum, list, array, dictionary, slim map, date, duration,
// nested record), once keyed by field name and once by member key.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/text/DateTime.h"
#include "serialization/MessagePack.h"
#include "serialization/Packable.h"

namespace FuzzRecords {

namespace MP = Ovani::MessagePack;

enum class Rank : int32_t { None = 0, Bronze = 1, Gold = 3 };

struct Nested {
    uint32_t id = 0;
    std::optional<std::string> label;
    OVANI_RECORD(Nested, Field("id", &Nested::id), Field("label", &Nested::label));
};

struct FieldNamed {
    std::string name;
    int32_t level = 0;
    int64_t coins = 0;
    float ratio = 0;
    double rate = 0;
    bool done = false;
    Rank rank = Rank::None;
    MP::List<uint32_t> owned;
    std::vector<std::string> tags;
    MP::Dictionary<uint64_t, int32_t> counts;
    MP::DictionarySlim<uint32_t, int32_t> slim;
    Engine::DateTime savedAt;
    Engine::TimeSpan played;
    Nested nested;
    OVANI_RECORD(FieldNamed, Field("name", &FieldNamed::name), Field("level", &FieldNamed::level),
                 Field("coins", &FieldNamed::coins), Field("ratio", &FieldNamed::ratio), Field("rate", &FieldNamed::rate),
                 Field("done", &FieldNamed::done), Field("rank", &FieldNamed::rank), Field("owned", &FieldNamed::owned),
                 Field("tags", &FieldNamed::tags), Field("counts", &FieldNamed::counts), Field("slim", &FieldNamed::slim),
                 AutoProperty("savedAt", &FieldNamed::savedAt), Field("played", &FieldNamed::played),
                 Field("nested", &FieldNamed::nested));
};

struct Keyed {
    uint32_t id = 0;
    std::string name;
    MP::List<MP::List<uint32_t>> grid;
    MP::Dictionary<std::string, bool> flags;
    OVANI_KEYED_RECORD(Keyed, Field("id", &Keyed::id, Key("i")), Field("name", &Keyed::name, Key("n")),
                       Field("grid", &Keyed::grid, Key("g")), Field("flags", &Keyed::flags, Key("f")));
};

// An API record through the record codec that holds its own kind twice over, so that input
// can nest it as deep as it likes.
struct Chain : Framework::IPackable, Framework::IUnpackable<Chain> {
    OVANI_PACKABLE(Chain,
        (1, uint32_t, id),
        (2, std::string, name),
        (3, std::shared_ptr<Chain>, next),
        (4, std::vector<Chain>, children))
};

// An engine value of three float components.
struct Point3 {
    float x = 0, y = 0, z = 0;
};

}  // namespace FuzzRecords
