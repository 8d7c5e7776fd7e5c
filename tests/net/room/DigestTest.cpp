// Four client worlds in one process run the digest script against the stand-in (in-memory
// transport, virtual clock): at every barrier all four digests agree, also with relays delayed.
#include <gtest/gtest.h>

#include "net/room/DigestScript.h"
#include "net/room/RoomHarness.h"

namespace {

using OvaniTest::DigestScript;
using OvaniTest::RoomHarness;

void RunDigest(int64_t relayDelayMs) {
    RoomHarness h;
    h.Add("tokA", "uA", "Alice");
    h.Add("tokB", "uB", "Bob");
    h.Add("tokC", "uC", "Carol");
    h.Add("tok+D/=", "uD", "Dave");
    h.rooms().SetRelayDelayMs(relayDelayMs);
    std::vector<std::unique_ptr<DigestScript>> scripts;
    for (size_t i = 0; i < h.clients().size(); ++i) {
        DigestScript::Options o;
        o.creator = i == 0;
        scripts.push_back(std::make_unique<DigestScript>(h.clients()[i]->world, h.clients()[i]->fakes, o));
    }
    bool all = false;
    for (int frame = 0; frame < 4000 && !all; ++frame) {
        h.Frames(1);
        all = true;
        for (auto& s : scripts) all = s->Step() && all;
    }
    ASSERT_TRUE(all) << "the script did not end";
    const auto& first = scripts[0]->digests();
    ASSERT_EQ(first.size(), 6u);
    for (auto& s : scripts) EXPECT_EQ(s->digests(), first);
    EXPECT_EQ(scripts[0]->executed(), 6u * 5u);
}

TEST(DigestTest, FourWorldsAgreeAtEveryBarrier) { RunDigest(0); }
TEST(DigestTest, FourWorldsAgreeWithDelayedRelays) { RunDigest(170); }

}  // namespace
