#pragma once
// The turn player's shot release begins its play: what it sends after the release (a charge's
// shot, a countdown's end, a throw) it sends from within that play. A receiver that hears the
// release and those events together, as relays that stall and then come in a burst bring them,
// would run them before its own play has begun, and a charge or countdown that starts as play
// begins would then start after its own end, or never. So once another member's release has run
// here, the rest of the queue waits for this client's battle to enter its play (bounded, so a
// battle that goes elsewhere never holds the room's events for long).
namespace Ovani {

struct PlayStartHold {
    // Frames the queue may still wait for the play; 0: it does not wait.
    int framesLeft = 0;
    // About twice what the release takes to become play on a client that heard it late.
    static constexpr int kMaxFrames = 30;
};

}  // namespace Ovani
