/*
 * Forwards each call to the one scene manager, looked up afresh rather than held as a pointer, so
 * nothing here dangles after Destory. Before Init or after Destory the calls are harmless: nothing
 * plays and IsPlay answers false.
 */
#include "outgame/home/OutGameHomeAdventurePort.h"

#include "outgame/home/OutGameHomeAdventureManager.h"

namespace Ovani::OutGame {

void OutGameHomeAdventurePort::Init(Engine::SceneObject* root, Engine::SceneObject* locator) {
    OutGameHomeAdventureManager::Init(root, locator);
}

// Without a manager the task is already complete, so a caller awaiting it goes straight on.
Engine::Task<void> OutGameHomeAdventurePort::LoadResource(std::vector<uint32_t> adventureIds) {
    if (auto* manager = OutGameHomeAdventureManager::Instance()) return manager->LoadResource(std::move(adventureIds));
    return Engine::CompletedTask();
}

bool OutGameHomeAdventurePort::IsPlay() const {
    auto* manager = OutGameHomeAdventureManager::Instance();
    return manager && manager->IsPlay();
}

// Drops the manager's result, so an id that was not loaded passes silently here.
void OutGameHomeAdventurePort::Play(uint32_t adventureId, bool isNight) {
    if (auto* manager = OutGameHomeAdventureManager::Instance()) manager->Play(adventureId, isNight);
}

void OutGameHomeAdventurePort::Stop() {
    if (auto* manager = OutGameHomeAdventureManager::Instance()) manager->Stop();
}

void OutGameHomeAdventurePort::Destory() { OutGameHomeAdventureManager::Destory(); }

}  // namespace Ovani::OutGame
