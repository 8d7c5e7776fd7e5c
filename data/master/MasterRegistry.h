#pragma once
// The registry of master tables: every table name the server may list, in the server's order,
// with the parse that turns its decrypted record array into the table's container. Names are
// matched exactly, letter case included.
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "data/master/MasterTables.h"

namespace Ovani::Master {

// A master table that cannot be read: an undecodable body, a record array that is not one, two
// rows with the same key in a keyed table, a body that does not match its listed hash.
class MasterDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TableStatus {
    Built,        // parsed into its container
    NotYetBuilt,  // named by the server but without records in this client: treated as unknown
};

struct MasterTableInfo {
    using Bytes = std::vector<uint8_t>;
    // Reads the plain record array into a new container and stores it in the table's field;
    // nothing is stored when it throws. With repack it returns the decoded records written
    // again as a record array, which is what the cache keeps.
    using Parse = std::optional<Bytes> (*)(MasterTables& tables, std::span<const uint8_t> plain, bool repack);

    std::string_view name;
    TableStatus status;
    Parse parse;
};

class MasterRegistry {
public:
    // All tables the server knows of, in registry order.
    static std::span<const MasterTableInfo> Tables();
    // The table of that exact name when this client parses it, else nullptr.
    static const MasterTableInfo* Find(std::string_view name);
};

}  // namespace Ovani::Master
