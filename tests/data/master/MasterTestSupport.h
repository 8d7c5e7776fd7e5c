#pragma once
// A world with its loop and a master data manager in a scene, and the small helpers the master
// tests share: record arrays sealed under a key, python as the independent decoder.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/master/CardRecords.h"
#include "data/master/CharmRecords.h"
#include "data/master/HomeRecords.h"
#include "data/master/MasterDataManager.h"
#include "data/master/ShopRecords.h"
#include "data/master/SkillRecords.h"
#include "engine/loop/LoopFixture.h"
#include "engine/scene/SceneObject.h"
#include "framework/threading/TaskUtil.h"
#include "serialization/MsgPackWriter.h"
#include "serialization/Packer.h"

namespace master_test {

using Bytes = std::vector<uint8_t>;

class MasterTest : public loop_test::LoopTest {
protected:
    MasterTest() {
        Framework::Utility::Tasks::AwaitableMainThreadDispatcher::InitializeContext();
        manager_ = Engine::SceneObject::Create("Master")->AddComponent<Ovani::Master::MasterDataManager>();
    }
    Ovani::Master::MasterDataManager& m() { return *manager_; }

    // Parses a plain record array into the table as a download would (without storing).
    void Load(const std::string& table, const Bytes& plain) {
        const Bytes key(32, 7), iv(16, 9);
        Bytes sealed = Framework::Packer::Instance().EncryptBuffer(plain, key, iv);
        m().Deserialize(table, sealed, key, iv, false);
    }

    template <class T>
    void Run(const Engine::Task<T>& task) {
        ASSERT_TRUE(loop_test::StepUntil(loop(), [&] { return task.IsCompleted(); }));
    }

    // List, cache check and the parse of the cached tables; the download is left to the test.
    void Prepare(Ovani::Master::MasterDataManager& manager) {
        auto listed = manager.GetMasterDataList();
        Run(listed);
        ASSERT_TRUE(listed.Result());
        Run(manager.LoadDataBinary());
        auto parse = manager.DeserializeDataBinariesAsync();
        Run(parse);
        parse.Result();
    }
    bool Download(Ovani::Master::MasterDataManager& manager) {
        auto done = manager.DownloadMaster();
        Run(done);
        return done.Result();
    }

    Ovani::Master::MasterDataManager* manager_ = nullptr;
};

// A record array of the given records.
template <class... R>
Bytes Array(const R&... records) {
    Framework::MsgPackWriter w;
    w.WriteArrayHeader(static_cast<int>(sizeof...(R)));
    (records.Pack(w), ...);
    return w.ToArray();
}

template <class T, class F>
T Make(F fill) {
    T t;
    fill(t);
    return t;
}

std::string Hex(const Bytes& bytes);
Bytes FromHex(const std::string& hex);

// Runs a python script with /usr/bin/python3 and returns what it printed; fails the test on a
// non-zero exit.
std::string RunPython(const std::string& script);
std::string RunCommand(const std::string& command);

// A lookup that must miss, and the one error line it must log (nullptr: no line at all).
struct MissCase {
    std::function<bool()> missed;
    const char* line;
};
// Runs each case under a log capture and checks its answer and its line.
void ExpectMisses(const std::vector<MissCase>& cases);

}  // namespace master_test

namespace master_test {
// The ids of a list of records in its order, or of the list a lookup hands out (none when it
// hands out none).
template <class List>
std::vector<uint32_t> Ids(const List& list) {
    std::vector<uint32_t> ids;
    if constexpr (requires { list == nullptr; *list; }) {
        if (list) {
            for (const auto& r : *list) ids.push_back(r->Id);
        }
    } else {
        for (const auto& r : list) ids.push_back(r->Id);
    }
    return ids;
}

Bytes ReadBinary(const std::string& path);
void WriteBinary(const std::string& path, const Bytes& bytes);
}  // namespace master_test
