/*
 * Checks how a content catalogue is read and how files are served under a base address. Catalogue
 * text goes through ResourceLocationMap::Parse, which joins relative bundle urls to a base or
 * throws, and a hand-built ResourceLocation shows the order in which its bundles are listed. The
 * packaged fixtures are hashed by the openssl command, so that tool must be on the path.
 * FileTransport answers through callbacks that run only as the PlayerLoop is stepped, so its test
 * starts its fetches first, then steps, then reads the results.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/assets/Catalogue.h"
#include "engine/assets/ContentTransport.h"
#include "engine/core/World.h"
#include "engine/loop/PlayerLoop.h"
#include "nlohmann/json.hpp"

namespace {

// 64 hex digits, the length of a SHA-256 digest, so it passes the format check without being the
// hash of a real bundle.
const std::string kSha(64, 'a');

// The arguments are spliced in unescaped, so a caller must pass text already valid inside a JSON
// string.
std::string Catalogue(const std::string& id, const std::string& url, const std::string& sha, int64_t size = 1) {
    return R"({"bundles":{")" + id + R"(":{"url":")" + url + R"(","size":)" + std::to_string(size) +
           R"(,"sha256":")" + sha + R"("}},"entries":[{"keys":["a"],"type":"text","bundle":")" + id +
           R"(","path":"a"}]})";
}

TEST(CatalogueTest, ParsesAndRefusesWhatCouldLeaveTheContentRoot) {
    auto map = Engine::ResourceLocationMap::Parse(Catalogue("b1", "bundles/b1.bundle", kSha), "http://h/x/", false, "r");
    const Engine::ResourceLocation* loc = nullptr;
    ASSERT_TRUE(map->Locate("a", loc));
    EXPECT_EQ(loc->bundle->url, "http://h/x/bundles/b1.bundle");

    struct Bad {
        std::string json;
        const char* why;
    };
    // The first seven rows spoil one argument each and leave the others as in the accepted
    // catalogue above, so the refusal can be put down to that argument. In the backslash row the
    // C++ literal yields two backslashes in the JSON, which parse to a single one in the url.
    const Bad cases[] = {
        {Catalogue("b1", "../b1.bundle", kSha), "parent step in url"},
        {Catalogue("b1", "/etc/passwd", kSha), "absolute url"},
        {Catalogue("b1", "http://evil/b", kSha), "url with a scheme"},
        {Catalogue("b1", "a\\\\b", kSha), "backslash"},
        {Catalogue("../b1", "b1.bundle", kSha), "bundle id naming a path"},
        {Catalogue("b1", "b1.bundle", "xyz"), "hash that is not SHA-256 hex"},
        {Catalogue("b1", "b1.bundle", kSha, -5), "negative size"},
        {R"({"entries":[{"keys":["a"],"type":"script","bundle":"b"}]})", "unknown entry type"},
        {R"({"entries":[{"keys":["a"],"type":"text","bundle":"nope"}]})", "unknown bundle"},
        {"[1,2", "not JSON"},
    };
    for (const Bad& c : cases) {
        EXPECT_THROW(Engine::ResourceLocationMap::Parse(c.json, "http://h/", false, "r"), std::runtime_error) << c.why;
    }
}

// A location's bundles: its own first, then its dependencies in order, each once; a group has
// no bundle of its own. Walked and gathered alike.
TEST(CatalogueTest, ALocationsBundlesComeOwnFirstEachOnce) {
    // Shared pointers compare by address, so the lists below match only if they hold these very
    // objects; an equal id would not be enough.
    const auto bundle = [](const char* id) {
        auto b = std::make_shared<Engine::BundleInfo>();
        b->id = id;
        return std::shared_ptr<const Engine::BundleInfo>(b);
    };
    const auto a = bundle("a"), b = bundle("b"), c = bundle("c");
    using List = std::vector<std::shared_ptr<const Engine::BundleInfo>>;
    struct Case {
        std::shared_ptr<const Engine::BundleInfo> own;
        List dependencies;
        List expected;
    };
    // Third row traced: own a comes first, then b is added, a is skipped, c is added and the
    // second b is skipped, giving a, b, c.
    const Case cases[] = {
        {a, {}, {a}},
        {a, {b, c}, {a, b, c}},
        {a, {b, a, c, b}, {a, b, c}},   // the own bundle and a repeat among the dependencies
        {nullptr, {c, b, c}, {c, b}},   // a group
        {nullptr, {}, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Engine::ResourceLocation location;
        location.bundle = cases[i].own;
        location.dependencies = cases[i].dependencies;
        EXPECT_EQ(location.AllBundles(), cases[i].expected);
        List walked;
        location.ForEachBundle([&](const std::shared_ptr<const Engine::BundleInfo>& b) { walked.push_back(b); });
        EXPECT_EQ(walked, cases[i].expected);
    }
}

// The fixture's hashes are checked by an independent tool, so the package's own digest is not
// merely compared with itself.
TEST(CatalogueTest, FixtureHashesMatchOpenssl) {
    const std::filesystem::path dir = std::filesystem::path(OVANI_FIXTURES_DIR) / "assets/remote/Android";
    std::ifstream in(dir / "catalog_1.json");
    const auto doc = nlohmann::json::parse(in);
    for (auto it = doc["bundles"].begin(); it != doc["bundles"].end(); ++it) {
        const std::string file = (dir / it.value()["url"].get<std::string>()).string();
        // With -r the digest is printed before the file name, so the first 64 characters are the
        // hash. popen succeeds once a shell starts; a missing openssl shows up as no output at
        // fgets.
        FILE* p = popen(("openssl dgst -sha256 -r '" + file + "'").c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[256] = {};
        ASSERT_NE(fgets(buf, sizeof buf, p), nullptr);
        pclose(p);
        EXPECT_EQ(std::string(buf).substr(0, 64), it.value()["sha256"].get<std::string>()) << it.key();
        EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(file)), it.value()["size"].get<int64_t>());
    }
}

TEST(FileTransportTest, ServesUnderItsBaseInALaterFrame) {
    Engine::World world;
    Engine::World::Scope scope(world);
    auto& loop = world.Get<Engine::PlayerLoop>();
    Engine::FileTransport transport(loop, "http://c/", std::filesystem::path(OVANI_FIXTURES_DIR) / "assets");
    struct Got {
        bool done = false;
        Engine::FetchResult r;
    };
    auto fetch = [&](const std::string& url) {
        // The callback holds its own reference to the result, so it stays valid whenever the
        // answer arrives.
        auto g = std::make_shared<Got>();
        transport.Fetch(url, nullptr, [g](const Engine::FetchResult& r) {
            g->done = true;
            g->r = r;
        });
        return g;
    };
    auto ok = fetch("http://c/packaged/aa/catalog.json?t=1");
    // The path climbs out of the base and back to the same file the first fetch gets, so the 404
    // comes from the parent step and not from a missing file.
    auto escape = fetch("http://c/../assets/packaged/aa/catalog.json");
    auto other = fetch("http://elsewhere/packaged/aa/catalog.json");
    EXPECT_FALSE(ok->done);
    for (int i = 0; i < 3; ++i) loop.Step();
    ASSERT_TRUE(ok->done && escape->done && other->done);
    EXPECT_TRUE(ok->r.ok);
    EXPECT_EQ(ok->r.statusCode, 200);
    EXPECT_FALSE(escape->r.ok);
    EXPECT_EQ(escape->r.statusCode, 404);
    EXPECT_FALSE(other->r.ok);
    // The status is keyed by the path relative to the base, and turns the url that gave 200 into a
    // 500.
    transport.SetStatus("packaged/aa/catalog.json", 500);
    auto failed = fetch("http://c/packaged/aa/catalog.json");
    for (int i = 0; i < 3; ++i) loop.Step();
    EXPECT_EQ(failed->r.statusCode, 500);
}

}  // namespace
