// The home frame's deep links: the room or friend link the start-up stored, verified by the
// server and taken up at the end of the arrival chain.
#include "outgame/home/OutGameUIHomeFrameWindowPresenter.h"

namespace Ovani::OutGame {

Engine::Task<void> OutGameUIHomeFrameWindowPresenter::CheckSchemaPamameter() { co_return; }

}  // namespace Ovani::OutGame
