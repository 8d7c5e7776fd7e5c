// The JSON of the director's suspend records is instantiated here only.
#include "battle/flow/GameInterruptedRecords.h"

#include "engine/json/JsonUtility.h"

namespace Ovani::Battle::InterruptedLines {

std::string ToLine(const GameInterruptedData& record) { return Engine::JsonUtility::ToJson(record); }
std::string ToLine(const PauseInterruptedData& record) { return Engine::JsonUtility::ToJson(record); }

// Keeps the raw line beside the parsed fields. OriginText is a copy of its own, so the record may
// outlive the buffer the view points into.
GameInterruptedData ReadGame(std::string_view line) {
    auto record = Engine::JsonUtility::FromJson<GameInterruptedData>(line);
    record.OriginText = std::string(line);
    return record;
}

PauseInterruptedData ReadPause(std::string_view line) {
    auto record = Engine::JsonUtility::FromJson<PauseInterruptedData>(line);
    // Set after parsing, because FromJson returns a whole new record.
    record.OriginText = std::string(line);
    return record;
}

}  // namespace Ovani::Battle::InterruptedLines
