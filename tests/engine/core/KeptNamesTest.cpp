/*
 * Checks that equal texts lead to one stored string, whether asked for whole through Get or in
 * parts through Joined. Most checks compare addresses rather than text, since callers may hold a
 * reference for long and rely on it staying put. The last test follows such a string into an
 * object's name, through a copy and a rename.
 */
#include "engine/core/KeptNames.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Object.h"

namespace {

namespace Kept = Engine::KeptNames;

TEST(KeptNames, EqualNamesShareOneStringHoweverTheyAreJoined) {
    const std::string& whole = Kept::Get("anm_enm001001_wait02");
    EXPECT_EQ(whole, "anm_enm001001_wait02");
    // The copy has its own buffer, so a match below can only come from comparing the text.
    const std::string copy(whole);
    EXPECT_EQ(&Kept::Get(copy), &whole);
    EXPECT_EQ(&Kept::Joined({"anm_", "enm001001", "_", "wait02"}), &whole);
    EXPECT_EQ(&Kept::Joined({"", "anm_enm001001_wait02", ""}), &whole);
    // A name one part short, or a prefix of another, is a name of its own.
    EXPECT_NE(&Kept::Joined({"anm_", "enm001001", "_", "wait"}), &whole);
    EXPECT_EQ(Kept::Joined({"anm_", "enm001001", "_", "wait"}), "anm_enm001001_wait");
    EXPECT_EQ(Kept::Joined({}), "");
}

TEST(KeptNames, JoinsANameLongerThanItsRoomOnTheHeap) {
    const std::string part(200, 'x');
    // 200 + 1 + 200 gives 401 characters.
    const std::string& joined = Kept::Joined({part, "_", part});
    EXPECT_EQ(joined, part + "_" + part);
    EXPECT_EQ(&Kept::Get(part + "_" + part), &joined);
}

TEST(KeptNames, ThreadsAskingAtOnceGetTheSameString) {
    std::vector<const std::string*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] {
            // n % 20 makes every thread ask for the same 20 names ten times over, so first
            // requests for a name can collide between threads.
            for (int n = 0; n < 200; ++n) Kept::Joined({"Thread", std::to_string(n % 20), "(Clone)"});
            // Each thread writes only its own slot and the vector is never resized, so no lock is
            // needed; the slots are read after the joins.
            seen[i] = &Kept::Joined({"Thread", "7", "(Clone)"});
        });
    }
    for (std::thread& t : threads) t.join();
    for (const std::string* s : seen) EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(*seen[0], "Thread7(Clone)");
}

TEST(KeptNames, NamesKeepTheirTextAndAddressesAsTheTableGrowsPastManyBlocks) {
    // Enough names, short and long, to fill the blocks their nodes are carved from several times.
    constexpr int kNames = 3000;
    std::vector<const std::string*> kept;
    kept.reserve(kNames);
    for (int i = 0; i < kNames; ++i) {
        const std::string n = std::to_string(i);
        kept.push_back(&Kept::Joined({i % 2 ? "Grown" : "GrownPastTheShortNameRoom_", n}));
    }
    // Checking waits until all 3000 names are in, so an early string that moved or changed during
    // later growth would show here.
    for (int i = 0; i < kNames; ++i) {
        const std::string expected = (i % 2 ? "Grown" : "GrownPastTheShortNameRoom_") + std::to_string(i);
        ASSERT_EQ(*kept[static_cast<size_t>(i)], expected);
        ASSERT_EQ(&Kept::Get(expected), kept[static_cast<size_t>(i)]);
    }
}

class KeptNamedObject : public Engine::Object {
public:
    using Object::Object;
    KeptNamedObject(const KeptNamedObject&) = default;
};

TEST(KeptNames, AnObjectReadsItsKeptNameUntilRenamedAndACopyKeepsIt) {
    KeptNamedObject a("own");
    a.set_kept_name(Kept::Get("EnemyBumpo(Clone)"));
    EXPECT_EQ(a.name(), "EnemyBumpo(Clone)");
    EXPECT_EQ(a.ToString(), "EnemyBumpo(Clone)");
    const KeptNamedObject copy(a);
    // Equal addresses show that the copy reads the same kept string instead of duplicating its
    // text.
    EXPECT_EQ(&copy.name(), &a.name());

    // Renaming one changes neither the kept string nor the others that read it.
    a.set_name("Renamed");
    EXPECT_EQ(a.name(), "Renamed");
    EXPECT_EQ(copy.name(), "EnemyBumpo(Clone)");
    EXPECT_EQ(Kept::Get("EnemyBumpo(Clone)"), "EnemyBumpo(Clone)");
    // Once renamed, the object passes on its new name when copied, not the kept one it had before.
    const KeptNamedObject renamedCopy(a);
    EXPECT_EQ(renamedCopy.name(), "Renamed");
}

}  // namespace
