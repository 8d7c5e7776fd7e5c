/*
 * Screens raw payload bytes and release text by returning a verdict, and picks a team skill's
 * members from the player order. The functions keep no state between calls. The size check reads
 * only the length and the wrap's header, so it can run before anything is expanded. The member
 * names are built from the member steps, which keeps the two lists matched index for index.
 */
#include "net/room/events/EventChecks.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "serialization/Lz4Block.h"

namespace Ovani {

// Returns a fixed text, so the caller frees nothing. The length limit comes to 64000 + 250 + 32 =
// 64282 bytes: 64282 passes, 64283 is refused.
const char* PayloadSizeProblem(std::span<const uint8_t> bytes) {
    // The wrap adds 11 bytes of headers; an incompressible payload grows a little in LZ4 too.
    if (bytes.size() > kMaxEventPayloadBytes + kMaxEventPayloadBytes / 255 + 32) return "the payload is longer than an event may be";
    if (!MessagePack::Lz4Block::IsWrapped(bytes)) return nullptr;
    size_t at = 0;
    // Finds where the MessagePack extension's data starts: marker and type take 2 bytes in the
    // fixed forms, and 1, 2 or 4 length bytes come on top in the others.
    switch (bytes[0]) {
        case 0xd4: case 0xd5: case 0xd6: case 0xd7: case 0xd8: at = 2; break;
        case 0xc7: at = 3; break;
        case 0xc8: at = 4; break;
        case 0xc9: at = 6; break;
        default: return nullptr;
    }
    if (bytes.size() < at + 5 || bytes[at] != 0xd2) return nullptr;  // the reader refuses it itself
    const int32_t stated = static_cast<int32_t>((uint32_t{bytes[at + 1]} << 24) | (uint32_t{bytes[at + 2]} << 16) |
                                                (uint32_t{bytes[at + 3]} << 8) | bytes[at + 4]);
    // The sign is tested first, since a negative length cast to size_t would turn huge. Big-endian
    // 00 00 FA 00 states 64000 and passes.
    if (stated < 0 || static_cast<size_t>(stated) > kMaxEventPayloadBytes) return "the payload's wrap states more than an event may hold";
    return nullptr;
}

CycloneRelease ParseCycloneRelease(std::string_view text) {
    CycloneRelease out;
    size_t count = 0, start = 0;
    bool numbers = true;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string_view part = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (count < out.values.size()) {
            // Numbers as the sender writes them (invariant culture); "NaN" and the infinities read
            // as such, so that they are reported as broken rather than as malformed.
            std::string s(part);
            while (!s.empty() && s.front() == ' ') s.erase(s.begin());
            float v = 0;
            if (s == "NaN") v = std::nanf("");
            else if (s == "Infinity" || s == "∞") v = INFINITY;
            else if (s == "-Infinity" || s == "-∞") v = -INFINITY;
            else {
                // The whole part must be consumed, so "1.5x" and "1.5 " fail; "1e99" overflows a
                // float and counts as malformed, not as infinite.
                const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
                if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) numbers = false;
            }
            out.values[count] = v;
        }
        // Parts past the seventh are counted though not stored, so eight numbers are refused too.
        ++count;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    out.wellFormed = count == 7 && numbers;
    if (!out.wellFormed) return out;
    out.finite = true;
    for (float v : out.values) out.finite = out.finite && std::isfinite(v);
    return out;
}

namespace {
size_t StartOf(int32_t startSlot) { return static_cast<size_t>(std::max(startSlot, 0)); }
}  // namespace

std::vector<size_t> TeamSkillMemberSteps(const std::vector<Api::Game::PlayerInfo>& slots, int32_t startSlot, size_t members) {
    std::vector<size_t> steps;
    std::vector<const std::string*> users;
    const size_t start = StartOf(startSlot);
    // With users A, B, A, C and start 2, the walk meets A, C, A, B and yields steps 0, 1, 3. Empty
    // slots end the loop before the modulo.
    for (size_t n = 0; n < slots.size() && users.size() < members; ++n) {
        const std::string& user = slots[(n + start) % slots.size()].UserId;
        if (std::find_if(users.begin(), users.end(), [&](const std::string* u) { return *u == user; }) != users.end()) continue;
        users.push_back(&user);
        steps.push_back(n);
    }
    return steps;
}

std::vector<std::string> TeamSkillMembers(const std::vector<Api::Game::PlayerInfo>& slots, int32_t startSlot, size_t members) {
    std::vector<std::string> out;
    const size_t start = StartOf(startSlot);
    for (size_t n : TeamSkillMemberSteps(slots, startSlot, members)) out.push_back(slots[(n + start) % slots.size()].UserId);
    return out;
}

}  // namespace Ovani
