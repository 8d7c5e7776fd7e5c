#pragma once
// The main job's coverage block: what its battles reached, counted by the shipping code as it
// ran (Engine::Coverage in each world) against the catalogues of what there is to reach: the
// director's 35 states, the 10 save points of a play snapshot, the director's 17 presentation
// objects, the presentation's pieces, the enemy skills that have an actuator (by id), the room's
// 83 event codes, and the sound cues played.
#include <string>
#include <vector>

#include "engine/core/Coverage.h"

namespace OvaniClient {

// One figure: what of a catalogue was reached, and what was not.
struct CoverageFigure {
    std::string name;  // "states", "savePoints", "objects", "pieces", "enemySkills", "eventsSent", "eventsHandled"
    std::vector<std::string> reached, missing;
    size_t of() const { return reached.size() + missing.size(); }
};

std::vector<CoverageFigure> CoverageFigures(const Engine::Coverage::Counts& counts);

// The block as text lines ("  states entered   27 of 35; not entered: ...") and as one JSON
// object ({"event":"coverage",...}); `room` adds the room's event codes.
std::string CoverageText(const Engine::Coverage::Counts& counts, bool room);
std::string CoverageJson(const Engine::Coverage::Counts& counts, bool room);

}  // namespace OvaniClient
