#pragma once
// Waiting barriers are named after a state of a state machine: the full name of the state's enum
// type (namespace included, a nested type as outer "+" inner), a point, and the member's name,
// e.g. "Ovani.GameStateID.WaitNextTurn". All clients build the names the same way, so only
// equality matters. C++ has no such names of its own: an enum used as a barrier names itself
// through two functions found by argument-dependent lookup,
//   std::string_view OvaniBarrierTypeName(E)   // one of the BarrierTypeName constants below
//   std::string_view OvaniBarrierMemberName(E) // "WaitNextTurn"
// and every type name comes from this one table.
#include <concepts>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

namespace Ovani {

namespace BarrierTypeName {
inline constexpr std::string_view GameStateID = "Ovani.GameStateID";
inline constexpr std::string_view EnemyAttackSubState = "Ovani.GameManager+EnemyAttackSubState";
inline constexpr std::string_view ItemAppearState = "Ovani.GameStateItemAppear+ItemAppearState";
inline constexpr std::string_view PlayerChangeSubState = "Ovani.GameStatePlayerChange+PlayerChangeSubState";
inline constexpr std::string_view BallBackSubState = "Ovani.GameStateBallReturn+BallBackSubState";
inline constexpr std::string_view EnemyPrankState = "Ovani.GameStateEnemyPrank+EnemyPrankState";
inline constexpr std::string_view UnionVorchPerformanceSubState =
    "Ovani.GameStateUnionVorchPerformance+UnionVorchPerformanceSubState";
inline constexpr std::string_view WaitFor = "Ovani.InGameUITeamSkillGaugeController+WaitFor";
}  // namespace BarrierTypeName

// Every barrier a battle passes, by its full name: what a peer following the same names waits at.
inline constexpr std::string_view kBarrierNamesInUse[] = {
    "Ovani.GameStateID.Wait",
    "Ovani.GameStateID.Start",
    "Ovani.GameStateID.EnemyAppear",
    "Ovani.GameStateID.BossWarning",
    "Ovani.GameStateID.ItemAppear",
    "Ovani.GameStateID.WaitNextTurn",
    "Ovani.GameStateID.EnemyActiveSkillTriggerSign",
    "Ovani.GameStateID.EnemyPrank",
    "Ovani.GameStateID.WaitItemNextPosition",
    "Ovani.GameManager+EnemyAttackSubState.AttackWait",
    "Ovani.GameManager+EnemyAttackSubState.TurnAttackEndWait",
    "Ovani.GameManager+EnemyAttackSubState.Attack",
    "Ovani.GameManager+EnemyAttackSubState.ExitWait",
    "Ovani.GameStateItemAppear+ItemAppearState.Appear",
    "Ovani.GameStateItemAppear+ItemAppearState.AppearNextWait",
    "Ovani.GameStateItemAppear+ItemAppearState.AppearNextOtherWait",
    "Ovani.GameStatePlayerChange+PlayerChangeSubState.EndBreakCutWait",
    "Ovani.GameStateBallReturn+BallBackSubState.Wait",
    "Ovani.GameStateEnemyPrank+EnemyPrankState.ExitWait",
    "Ovani.GameStateUnionVorchPerformance+UnionVorchPerformanceSubState.WaitEndSkillExecute",
    "Ovani.InGameUITeamSkillGaugeController+WaitFor.CursorMove",
    "Ovani.InGameUITeamSkillGaugeController+WaitFor.Complete",
};

inline bool IsBarrierNameInUse(std::string_view name) {
    for (std::string_view known : kBarrierNamesInUse) {
        if (known == name) return true;
    }
    return false;
}

template <class E>
concept BarrierEnum = std::is_enum_v<E> && requires(E e) {
    { OvaniBarrierTypeName(e) } -> std::convertible_to<std::string_view>;
    { OvaniBarrierMemberName(e) } -> std::convertible_to<std::string_view>;
};

// "{type}.{member}".
inline std::string BarrierName(std::string_view typeName, std::string_view member) {
    std::string name;
    name.reserve(typeName.size() + 1 + member.size());
    name.append(typeName).append(".").append(member);
    return name;
}

// The barrier name of a state. A name of the table above is handed out from it, matched piece by
// piece, so that no string is built for it: barriers are polled every frame, and the first poll of
// each would otherwise take the heap in a battle's frame. Another name is built once per state.
template <BarrierEnum E>
std::string_view WaitingStateName(E state) {
    const std::string_view type = OvaniBarrierTypeName(state);
    const std::string_view member = OvaniBarrierMemberName(state);
    for (std::string_view known : kBarrierNamesInUse) {
        if (known.size() == type.size() + 1 + member.size() && known[type.size()] == '.' && known.starts_with(type) &&
            known.ends_with(member)) {
            return known;
        }
    }
    static std::mutex mutex;
    static std::map<std::underlying_type_t<E>, std::string> names;
    std::lock_guard lock(mutex);
    auto [it, added] = names.try_emplace(static_cast<std::underlying_type_t<E>>(state));
    if (added) it->second = BarrierName(type, member);
    return it->second;
}

}  // namespace Ovani
