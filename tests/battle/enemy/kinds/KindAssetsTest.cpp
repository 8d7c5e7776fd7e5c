#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "battle/enemy/kinds/KindAssets.h"
#include "engine/anim/SimpleAnimator.h"

namespace {

using Ovani::Battle::EnemyKindTemplates::Clip;
namespace KindAssets = Ovani::Battle::KindAssets;

std::vector<std::string> Names(const std::vector<Clip>& clips) {
    std::vector<std::string> out;
    for (const Clip& c : clips) out.push_back(c.name);
    return out;
}

// Every pooled copy of a template asks for its clips: the list is made at the first ask and the
// same list answers every later one, from any thread; a different asset or list of suffixes (in
// name, length or loop, or in number) is a list of its own.
TEST(KindAssetsTest, ClipsAreFormattedOnceForEachAssetAndListOfSuffixes) {
    const std::vector<Clip>& first = KindAssets::Clips("enmTest01", {{"_appear", 1.0f}, {"_wait", 1.0f, true}});
    EXPECT_EQ(Names(first), (std::vector<std::string>{"anm_enmTest01_appear", "anm_enmTest01_wait"}));
    EXPECT_FLOAT_EQ(first[0].length, 1.0f);
    EXPECT_FALSE(first[0].loop);
    EXPECT_TRUE(first[1].loop);
    EXPECT_EQ(&KindAssets::Clips("enmTest01", {{"_appear", 1.0f}, {"_wait", 1.0f, true}}), &first);

    const std::vector<Clip>* fromThread = nullptr;
    std::thread asker([&] { fromThread = &KindAssets::Clips("enmTest01", {{"_appear", 1.0f}, {"_wait", 1.0f, true}}); });
    asker.join();
    EXPECT_EQ(fromThread, &first);

    const std::vector<const std::vector<Clip>*> others = {
        &KindAssets::Clips("enmTest02", {{"_appear", 1.0f}, {"_wait", 1.0f, true}}),
        &KindAssets::Clips("enmTest01", {{"_appear", 0.5f}, {"_wait", 1.0f, true}}),
        &KindAssets::Clips("enmTest01", {{"_appear", 1.0f}, {"_wait", 1.0f, false}}),
        &KindAssets::Clips("enmTest01", {{"_appear", 1.0f}, {"_move", 1.0f, true}}),
        &KindAssets::Clips("enmTest01", {{"_appear", 1.0f}}),
        &KindAssets::Clips("enmTest01", {{"_appear", 1.0f}, {"_wait", 1.0f, true}, {"_dead", 0.5f}}),
    };
    for (size_t i = 0; i < others.size(); ++i) {
        EXPECT_NE(others[i], &first) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_NE(others[i], others[j]) << i << " " << j;
    }
    EXPECT_EQ(Names(*others[0]), (std::vector<std::string>{"anm_enmTest02_appear", "anm_enmTest02_wait"}));
    EXPECT_FLOAT_EQ((*others[1])[0].length, 0.5f);
    EXPECT_EQ(others[5]->size(), 3u);
    // The lists made after it left it in place.
    EXPECT_EQ(Names(first), (std::vector<std::string>{"anm_enmTest01_appear", "anm_enmTest01_wait"}));
}

// Each object's hashes are its own list, filled from one shared table: two objects, on two
// threads, get the hash of the clip's name, and a different suffix a different hash.
TEST(KindAssetsTest, ClipHashesOfEveryObjectAreTheClipNamesHashes) {
    static const char kAsset[] = "enmTest03";
    static const char kWait[] = "_wait";
    static const char kDead[] = "_dead";
    const KindAssets::ClipHashes one;
    const KindAssets::ClipHashes two;
    int32_t fromThread = 0;
    std::thread asker([&] { fromThread = two.Get(kAsset, kWait); });
    asker.join();
    const int32_t wait = KindAssets::ClipHash(kAsset, kWait);
    // The animator's hash of the clip's whole name, which is what the clips are played by.
    EXPECT_EQ(wait, Engine::SimpleAnimator::StringToHash("anm_enmTest03_wait"));
    EXPECT_EQ(one.Get(kAsset, kWait), wait);
    EXPECT_EQ(fromThread, wait);
    EXPECT_EQ(two.Get(kAsset, kWait), wait);
    EXPECT_EQ(one.Get(kAsset, kDead), KindAssets::ClipHash(kAsset, kDead));
    EXPECT_NE(one.Get(kAsset, kDead), wait);
}

}  // namespace
