#pragma once
// A kind's own suspend record: written under the enemy's Guid text, and read back only from a
// line of that kind (one that carries the kind's own member `key`). Any other line is logged and
// leaves the kind's defaults: it is never read through as another record.
#include <fmt/format.h>

#include <exception>
#include <optional>
#include <string>

#include "battle/field/InterruptedRecordsJson.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/field/ObjectManager.h"
#include "engine/core/Debug.h"

namespace Ovani::Battle {

// Whether a suspend line carries the member `key` at its top level; false for a line that is no
// JSON object.
bool InterruptedLineHasKey(const std::string& line, const char* key);

template <class Record>
bool ReadKindRecord(const std::string& line, const char* key, const ObjectBaseController& owner, std::optional<Record>& out) {
    out.reset();
    if (!InterruptedLineHasKey(line, key)) {
        Engine::Debug::LogError(fmt::format("Enemy {}: its suspend record is not of its kind; it keeps its defaults", owner.guid().ToString()));
        return false;
    }
    try {
        out = Engine::JsonUtility::FromJson<Record>(line);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(fmt::format("Enemy {}: LoadInterruptedData: {}", owner.guid().ToString(), e.what()));
        return false;
    }
    return true;
}

template <class Record>
void StackKindRecord(const ObjectBaseController& owner, const Record& record) {
    if (ObjectManager* registry = owner.objectManager()) {
        registry->interruptedRecords().emplace_back(owner.guid().ToString(), Engine::JsonUtility::ToJson(record));
    }
}

}  // namespace Ovani::Battle
