// A state's barrier name: "{type}.{member}", handed out from the table of the barriers a battle
// passes where it is one of them, and built once otherwise.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "net/room/BarrierNames.h"

namespace barrier_names_test {

// States named like the battle's own, some of them not barriers of the table.
enum class Probe { WaitNextTurn, WaitNextTur, Wait, Elsewhere };

std::string_view OvaniBarrierTypeName(Probe state) {
    return state == Probe::Elsewhere ? std::string_view("Ovani.Probe") : Ovani::BarrierTypeName::GameStateID;
}
std::string_view OvaniBarrierMemberName(Probe state) {
    switch (state) {
        case Probe::WaitNextTurn: return "WaitNextTurn";
        case Probe::WaitNextTur: return "WaitNextTur";
        case Probe::Wait: return "Wait";
        case Probe::Elsewhere: return "WaitNextTurn";
    }
    return {};
}

bool InTable(std::string_view name) {
    for (std::string_view known : Ovani::kBarrierNamesInUse) {
        if (known.data() == name.data() && known.size() == name.size()) return true;
    }
    return false;
}

TEST(BarrierNames, AStateNamesItsTypeAndMemberFromTheTableWhereItIsOne) {
    struct Case {
        Probe state;
        std::string_view name;
        bool fromTable;
    };
    // A member that is the start of another's, or a name that ends like one of the table's, is
    // not taken for it.
    const Case cases[] = {
        {Probe::WaitNextTurn, "Ovani.GameStateID.WaitNextTurn", true},
        {Probe::Wait, "Ovani.GameStateID.Wait", true},
        {Probe::WaitNextTur, "Ovani.GameStateID.WaitNextTur", false},
        {Probe::Elsewhere, "Ovani.Probe.WaitNextTurn", false},
    };
    for (const Case& c : cases) {
        const std::string_view name = Ovani::WaitingStateName(c.state);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(name, Ovani::BarrierName(OvaniBarrierTypeName(c.state), OvaniBarrierMemberName(c.state)));
        EXPECT_EQ(InTable(name), c.fromTable) << c.name;
        // Asked again, the same text in the same place: a caller may keep what it was handed.
        EXPECT_EQ(Ovani::WaitingStateName(c.state).data(), name.data()) << c.name;
    }
}

}  // namespace barrier_names_test
