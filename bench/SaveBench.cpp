// The save slot end to end (copy on the main thread, pack, seal, atomic write with flushes, on the
// pool and back) and its load (read, open, check the digest), each beside the floor: a plain
// write with one fsync of the same sealed bytes to the same folder, and a plain read of them.
// The side-by-side forms time both in every iteration and report the ratio (floor / ours: 1 is
// the floor itself; the save pays one more fsync for the folder and a rename).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "data/storage/FileUtil.h"
#include "data/storage/SaveDataManager.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/loop/PlayerLoop.h"

namespace {

using Ovani::Utility::Bytes;
using Ovani::Utility::FileUtil;
using Ovani::Utility::SaveDataManager;
using Ovani::Utility::SaveMode;
using Ovani::Utility::UserDataSerializedObject;
using Clock = std::chrono::steady_clock;

// A well-used account: 500 new card ids, 300 new charm ids, 100 titles and missions, the rest.
UserDataSerializedObject FullRecord() {
    UserDataSerializedObject r;
    r.UserCode = 123456789012;
    r.UUID = "0b3f2c1e-9a7d-4c2b-8e5f-6a1d2c3b4e5f";
    r.InstallID = "9d1c2b3a-4e5f-4a6b-8c7d-0e1f2a3b4c5d";
    r.GameID = "game-0123456789abcdef";
    for (int i = 0; i < 500; ++i) r.NewAcquiredUserCardIds.push_back("01HZX5C" + std::to_string(1000000 + i) + "CARD");
    for (int i = 0; i < 300; ++i) r.NewAcquiredUserCharmIds.push_back("01HZX5H" + std::to_string(2000000 + i) + "CHRM");
    for (uint32_t i = 0; i < 100; ++i) {
        r.NewAcquiredProfileTitleIds.push_back(3000 + i);
        r.DisplayedMissionIds.push_back(40000 + i);
        r.ViewTips.push_back(i);
    }
    return r;
}

struct SaveFixture {
    std::filesystem::path root;
    Engine::World world;
    std::unique_ptr<Engine::World::Scope> scope;
    UserDataSerializedObject data;
    SaveDataManager manager;

    SaveFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovani-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        scope = std::make_unique<Engine::World::Scope>(world);
        world.Get<Engine::ApplicationState>().SetRoot(root);
        FileUtil::Initialize();
        manager.Initialize(data);
        data = FullRecord();
    }
    ~SaveFixture() {
        scope.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Save() {
        data.Dirty = true;
        auto task = manager.SaveAsync(SaveMode::ForceSave);
        while (!task.IsCompleted()) world.Get<Engine::PlayerLoop>().Step();
        if (!task.Result()) throw std::runtime_error("save failed");
    }
    std::string SlotPath(int slot) const {
        return FileUtil::GetFilePath(FileUtil::FolderPathType::SaveData, "", SaveDataManager::kSlotNames[static_cast<size_t>(slot)]);
    }
    Bytes SlotBytes() const {
        std::ifstream in(SlotPath(manager.CurrentSlot()), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string PlainPath() const { return FileUtil::GetRootPath(FileUtil::FolderPathType::SaveData) + "plain.bin"; }
};

void PlainWrite(const std::string& path, const Bytes& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0) {
        throw std::runtime_error("plain write failed");
    }
    ::close(fd);
}

// Mean milliseconds of both sides and how far ours is from the floor.
void ReportPair(benchmark::State& state, Clock::duration ours, Clock::duration floor) {
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / n;
    state.counters["plain_ms"] = std::chrono::duration<double, std::milli>(floor).count() / n;
    state.counters["ratio_plain_to_ours"] = std::chrono::duration<double>(floor) / std::chrono::duration<double>(ours);
}

Bytes PlainRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_SaveSlot_Ours(benchmark::State& state) {
    SaveFixture f;
    f.Save();  // the first save also builds the record's formatters
    for (auto _ : state) f.Save();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.SlotBytes().size()));
}
BENCHMARK(BM_SaveSlot_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveSlot_PlainWriteFsync(benchmark::State& state) {
    SaveFixture f;
    f.Save();
    const Bytes bytes = f.SlotBytes();
    for (auto _ : state) PlainWrite(f.PlainPath(), bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_SaveSlot_PlainWriteFsync)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveSlot_SideBySide(benchmark::State& state) {
    SaveFixture f;
    f.Save();
    const Bytes bytes = f.SlotBytes();
    Clock::duration ours{}, floor{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        f.Save();
        auto t1 = Clock::now();
        PlainWrite(f.PlainPath(), bytes);
        auto t2 = Clock::now();
        ours += t1 - t0;
        floor += t2 - t1;
    }
    ReportPair(state, ours, floor);
    state.counters["slot_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveSlot_SideBySide)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadSlot_SideBySide(benchmark::State& state) {
    SaveFixture f;
    f.Save();
    PlainWrite(f.PlainPath(), f.SlotBytes());
    Clock::duration ours{}, floor{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!f.manager.Load()) throw std::runtime_error("load failed");
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(PlainRead(f.PlainPath()));
        auto t2 = Clock::now();
        ours += t1 - t0;
        floor += t2 - t1;
    }
    ReportPair(state, ours, floor);
}
BENCHMARK(BM_LoadSlot_SideBySide)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
