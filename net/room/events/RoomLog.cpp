/*
 * Writes log lines with a separate one-second window for each kind, so a busy kind doesn't silence
 * the others.
 */
#include "net/room/events/RoomLog.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"

namespace Ovani {

std::string LogText(std::string_view text, size_t max) {
    if (text.size() <= max) return std::string(text);
    // text[cut] is readable because the size is above max here. With max 4, "abcé" (5 bytes) has a
    // continuation byte at 4, so it is cut to "abc".
    size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;  // not inside a character
    return fmt::format("{}... ({} bytes)", text.substr(0, cut), text.size());
}

void RoomLog::Write(std::string_view kind, const std::string& line, Engine::LogType type) {
    const auto* clock = world_.Find<Engine::FrameClock>();
    const double now = clock ? clock->realtimeSinceStartup() : 0.0;
    auto it = entries_.find(kind);
    if (it == entries_.end()) it = entries_.emplace(std::string(kind), Entry{}).first;
    Entry& entry = it->second;
    // A held-back line leaves `at` alone: of writes at 0.0, 0.6 and 1.1, the first and third are
    // logged.
    if (entry.logged && now - entry.at < 1.0) {
        ++entry.heldBack;
        return;
    }
    std::string text = line;
    if (entry.heldBack > 0) text += fmt::format(" ({} more held back)", entry.heldBack);
    switch (type) {
        case Engine::LogType::Error: Engine::Debug::LogError(text); break;
        case Engine::LogType::Log: Engine::Debug::Log(text); break;
        default: Engine::Debug::LogWarning(text); break;
    }
    entry = {true, now, 0};
}

}  // namespace Ovani
