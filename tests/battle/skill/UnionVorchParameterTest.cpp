// The union gauge charges up to its capacity: reaching it exactly is silent, passing it stops at
// the capacity and is the full-up cue, and a full gauge takes nothing more. A charge from the
// room stays within the gauge.
#include <gtest/gtest.h>

#include <vector>

#include "battle/skill/UnionVorchParameter.h"

namespace {

using Ovani::Battle::UnionVorchParameter;

TEST(UnionVorchParameter, ItChargesToItsCapacityAndCuesOnlyAnOverflow) {
    struct Row {
        int32_t capacity, charge, add;
        int32_t want;
        bool fullUp;
    };
    for (const Row& r : std::vector<Row>{{4, 3, 1, 4, false}, {4, 4, 1, 4, false}, {5, 4, 2, 5, true}, {4, 0, 1, 1, false}}) {
        UnionVorchParameter gauge(r.capacity);
        gauge.ChargeNumber = r.charge;
        EXPECT_EQ(gauge.Add(r.add), r.fullUp) << r.capacity << " " << r.charge << " +" << r.add;
        EXPECT_EQ(gauge.ChargeNumber, r.want);
    }
    UnionVorchParameter gauge;
    EXPECT_EQ(gauge.ChargeMaxNumber, 4);
    gauge.Set(99);
    EXPECT_EQ(gauge.ChargeNumber, 4);
    EXPECT_TRUE(gauge.IsChargeMax());
    gauge.Set(-3);
    EXPECT_EQ(gauge.ChargeNumber, 0);
    gauge.Max();
    EXPECT_TRUE(gauge.IsChargeMax());
    gauge.Reset();
    EXPECT_EQ(gauge.ChargeNumber, 0);
}

}  // namespace
