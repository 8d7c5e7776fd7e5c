#pragma once
// The turn player's play begins at its release (with its GoPlay): what it sends after that it
// sends from within its play (a charge's shot, a countdown's end, a throw, the union vorch). A
// receiver that has been given the play steps into it only as its battle next updates, and relays
// that stall and then come in a burst bring the release and what followed it together, often in
// one batch: run before this client's play had begun, a charge or countdown that starts as play
// begins would start after its own end, or never, and the play's start (the enemies' play notice,
// the turn's ball) would come after what the turn player sent from within the play. So once an
// event heard from another member has given this battle its play, the battle steps into it
// before the next event runs. A battle still waiting for its GoPlay has not been given its play.
#include <functional>

namespace Ovani {

struct PlayStartStep {
    // Given by the battle's director while it stands: steps a battle that another member's event
    // has given its play, and that has not yet stepped into it, into it now.
    std::function<void()> beginGivenPlay;
    void BeginGivenPlay() const {
        if (beginGivenPlay) beginGivenPlay();
    }
};

}  // namespace Ovani
