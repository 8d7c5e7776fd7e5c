/*
 * Adds or clears bar lock flags as integer bits, and asks the time manager whether the game day
 * has changed.
 */
#include "outgame/window/OutGameUIBarSupport.h"

#include "app/SystemTimeManager.h"

namespace Ovani::OutGame {

OutGameUIHeaderFooterLockFlag WithLock(OutGameUIHeaderFooterLockFlag locks, OutGameUIHeaderFooterLockFlag flag, bool add) {
    const int32_t l = static_cast<int32_t>(locks), f = static_cast<int32_t>(flag);
    // Locks 5 with flag 4 removed leave 1.
    return static_cast<OutGameUIHeaderFooterLockFlag>(add ? (l | f) : (l & ~f));
}

bool BarDayChanged() { return SystemTimeManager::Instance().CheckDateChange(); }

}  // namespace Ovani::OutGame
