#pragma once
// The room's lines about what its peers sent: each kind of line at most once per second of play,
// the lines held back counted in the next one, and every outside string cut to a bounded length,
// so that no peer can flood the log or stretch a line.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"

namespace Engine {
class World;
}

namespace Ovani {

// At most `max` characters of outside text for a log line, cut at a whole UTF-8 character, with
// the length of the whole when it is cut.
std::string LogText(std::string_view text, size_t max = 80);

class RoomLog {
public:
    explicit RoomLog(Engine::World& world) : world_(world) {}
    // Writes `line` unless a line of `kind` was written in the last second.
    void Write(std::string_view kind, const std::string& line, Engine::LogType type = Engine::LogType::Warning);

private:
    struct Entry {
        bool logged = false;
        double at = 0;
        uint64_t heldBack = 0;
    };
    Engine::World& world_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace Ovani
