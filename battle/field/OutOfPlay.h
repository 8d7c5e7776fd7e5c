#pragma once
// Whether the field is out of play by what the director says at that moment: nothing in play and
// the special shot not in its loop, or no director at all. Out of play a paused object sits its
// physics step out and a contact acts on nothing.
namespace Ovani::Network::Ports {
class IBattleDirector;
}

namespace Ovani {

bool OutOfPlay(const Network::Ports::IBattleDirector* director);

}  // namespace Ovani
