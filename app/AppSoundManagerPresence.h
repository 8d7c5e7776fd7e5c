#pragma once
// Whether the current world holds a sound manager that has woken and is not yet destroyed.
// A manager on an active object wakes as it is added or as its object is first activated, so
// while this is false the scene search for one would come back empty (unless that activation is
// under way right now). Callers that look the manager up for every sound they play ask this first
// and skip the search.

namespace Ovani {

bool AnyAppSoundManagerAwake();

}  // namespace Ovani
