/*
 * Takes a sound asset manager through its sync, from Initialize over DownloadCatalog and
 * DownloadAssets to LoadResidentAssets, and checks the files and the stored catalogue it leaves on
 * the device. The failure cases seed the device folder before Initialize, call one step, then run
 * the loop until the status that allows the next step. SoundContentTest cases run once per
 * transport, while the TEST_F cases use the in-process one and can therefore name kBase and
 * transport_ directly. The rule behind the failure cases is that an entry in the stored catalogue
 * must stand for a file that is there and matches its CRC.
 */
#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "engine/core/Debug.h"

namespace {

using Framework::Sound::Catalog;
using Framework::Sound::SoundAssetManager;
using sound_test::kBase;
using Status = SoundAssetManager::Status;
using content_test::ContentKind;

class SoundAssetManagerTest : public sound_test::SoundTest {
protected:
    // The default argument lets TEST_F build the fixture without a parameter; such cases run on
    // the in-process folder.
    explicit SoundAssetManagerTest(ContentKind kind = ContentKind::File) : SoundTest(kind) {}

    // Parses the stored catalogue from disk on each call, so it shows what the manager has written
    // and not what it holds in memory.
    uint32_t LocalCrc(const std::string& name) {
        const Catalog c = Catalog::FromJson(ReadFile(SoundFolder() / "LocalSoundAssets.json"));
        for (const auto& a : c.assets) {
            if (a.filename == name) return a.crc;
        }
        // Marks a name that is not listed. It differs from 0, which is a CRC an entry can really
        // have, as the movie's does.
        return 0xFFFFFFFFu;
    }
};

// The same cases over the in-process folder and over loopback HTTP.
class SoundContentTest : public SoundAssetManagerTest, public ::testing::WithParamInterface<ContentKind> {
protected:
    // GetParam() is static and gtest sets the parameter before it builds the fixture, so it can be
    // read here although the WithParamInterface base is constructed after SoundAssetManagerTest.
    SoundContentTest() : SoundAssetManagerTest(GetParam()) {}
};
INSTANTIATE_TEST_SUITE_P(Transports, SoundContentTest, ::testing::Values(ContentKind::File, ContentKind::Http),
                         content_test::ContentKindName);

TEST_P(SoundContentTest, AFileThatFailsItsCrcIsDroppedAndFetchedAgainWhenTheOldCrcComesBack) {
    // The cases rely on the order in this fixture: assets[0] is bgm_main.acb, assets[1] is
    // bgm_main.awb and assets[2] is se_extra.acb.
    const Catalog good = Catalog::FromJson(ReadFile(fixtures_ / "server/SoundAssets.json"));
    const uint32_t goodExtraCrc = good.assets[2].crc;
    // On the device: the current se_extra.acb, the current bgm_main.awb, and a file the server no
    // longer lists.
    WriteFile(SoundFolder() / "LocalSoundAssets.json",
              R"({"assets":[{"filename":"se_extra.acb","size":49,"crc":)" + std::to_string(goodExtraCrc) + R"(},)"
              R"({"filename":"bgm_main.awb","size":19,"crc":)" + std::to_string(good.assets[1].crc) + R"(},)"
              R"({"filename":"gone.acb","size":3,"crc":5}],"crc":7})");
    WriteFile(SoundFolder() / "se_extra.acb", ReadFile(fixtures_ / "server/se_extra.acb"));
    WriteFile(SoundFolder() / "gone.acb", "old");
    // Content and listed CRC both match the server here, so this file must stay out of the
    // download queue.
    WriteFile(SoundFolder() / "bgm_main.awb", ReadFile(fixtures_ / "server/bgm_main.awb"));

    assets_->Initialize(false);
    EXPECT_EQ(assets_->status(), Status::DownloadCatalogReady);
    Engine::LogCapture log;
    // A new se_extra.acb is listed, and what arrives does not match it.
    assets_->DownloadCatalog(base() + "server-bad/");
    ASSERT_TRUE(Reach(Status::DownloadAssetsReady));
    // Unlisted files are removed by the time the catalogue has been compared, before
    // DownloadAssets is called.
    EXPECT_FALSE(std::filesystem::exists(SoundFolder() / "gone.acb"));
    EXPECT_EQ(assets_->queuedCount(), 3u) << "bgm_main.acb, se_extra.acb and the size-0 movie";
    // 190 for bgm_main.acb and 49 for se_extra.acb give 239. The movie adds 0, so the total alone
    // cannot tell whether it is queued; queuedCount can.
    EXPECT_EQ(assets_->TotalDownloadSize, 190 + 49);
    assets_->DownloadAssets();
    ASSERT_TRUE(Reach(Status::Error));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[Sound] CRCが一致しません filename: se_extra.acb"));
    EXPECT_FALSE(std::filesystem::exists(SoundFolder() / "se_extra.acb")) << "the file that failed is deleted";
    EXPECT_EQ(LocalCrc("se_extra.acb"), 0xFFFFFFFFu) << "and no longer listed";
    // A file that passed its check keeps its entry although the run as a whole ended in Error.
    // That is why the next sync has only the 49 bytes of se_extra.acb to count.
    EXPECT_EQ(LocalCrc("bgm_main.acb"), good.assets[0].crc);
    EXPECT_EQ(LocalCrc("gone.acb"), 0xFFFFFFFFu);

    // The server lists the old CRC again: the file is fetched again, not taken as current.
    assets_->Cleanup();
    // Cleanup leads out of Error to the status from which DownloadCatalog can be called, with no
    // second Initialize.
    EXPECT_EQ(assets_->status(), Status::DownloadCatalogReady);
    assets_->DownloadCatalog(base() + "server/");
    ASSERT_TRUE(Reach(Status::DownloadAssetsReady));
    EXPECT_EQ(assets_->TotalDownloadSize, 49) << "se_extra.acb again (and the size-0 movie if it was not reached)";
    assets_->DownloadAssets();
    ASSERT_TRUE(Reach(Status::LoadResidentAssetsReady));
    EXPECT_EQ(LocalCrc("se_extra.acb"), goodExtraCrc);
    EXPECT_EQ(ReadFile(SoundFolder() / "se_extra.acb"), ReadFile(fixtures_ / "server/se_extra.acb"));
    // The listed CRC is 0. A missing entry would give 0xFFFFFFFF, so this also proves that the
    // movie is in the catalogue.
    EXPECT_EQ(LocalCrc("movie/opening.usm"), 0u);
    EXPECT_TRUE(std::filesystem::exists(SoundFolder() / "movie/opening.usm")) << "listed with size 0, still fetched";
    // No temporary copy of the catalogue may stay behind once the sync is through.
    EXPECT_FALSE(std::filesystem::exists(SoundFolder() / "LocalSoundAssets.json.tmp"));

    assets_->LoadResidentAssets();
    EXPECT_EQ(assets_->status(), Status::AllReady);
    // AllReady is reported as soon as LoadResidentAssets returns, while sheets may still be
    // loading. The cue lookups below therefore wait for IsBusy to end, not for the status.
    ASSERT_TRUE(StepUntil([&] { return !assets_->IsBusy(); }));
    ASSERT_NE(assets_->GetCueInfo("bgm_battle"), nullptr);
    ASSERT_NE(assets_->GetCueInfo("se_extra"), nullptr);
    // The built-in sheet was loaded first: its cue of the same name wins.
    EXPECT_EQ(assets_->GetCueInfo("se_sys_tap01")->Acb->name(), "sound_all_buildin");
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "キュー名が重複しています cueName: se_sys_tap01"));

    // A second sync with everything in place fetches nothing.
    assets_->Cleanup();
    // A fetch of this file would now fail, so a needless download could not go unnoticed. With
    // nothing queued, DownloadCatalog leads straight to LoadResidentAssetsReady, without a
    // DownloadAssets call.
    SetStatus("server/bgm_main.acb", 500);
    assets_->DownloadCatalog(base() + "server/");
    ASSERT_TRUE(Reach(Status::LoadResidentAssetsReady));
    EXPECT_EQ(assets_->TotalDownloadSize, 0);
}

TEST_P(SoundContentTest, AFailedDownloadLeavesNoneOfTheFilesItWasFetchingListed) {
    // Both sheets are on the device in an older version (the wave bank is current); the new
    // bgm_main.acb fails to arrive while se_extra.acb is still on its way or done.
    const Catalog good = Catalog::FromJson(ReadFile(fixtures_ / "server/SoundAssets.json"));
    // The CRCs 1 and 2 stand for the older versions and differ from the server's, so both sheets
    // are queued. The wave bank has the server's CRC and is left alone.
    WriteFile(SoundFolder() / "LocalSoundAssets.json",
              R"({"assets":[{"filename":"bgm_main.acb","size":190,"crc":1},{"filename":"bgm_main.awb","size":19,"crc":)" +
                  std::to_string(good.assets[1].crc) + R"(},{"filename":"se_extra.acb","size":49,"crc":2}],"crc":7})");
    WriteFile(SoundFolder() / "bgm_main.awb", ReadFile(fixtures_ / "server/bgm_main.awb"));
    WriteFile(SoundFolder() / "bgm_main.acb", "old");
    WriteFile(SoundFolder() / "se_extra.acb", "old");
    SetStatus("server/bgm_main.acb", 500);
    assets_->Initialize(false);
    assets_->DownloadCatalog(base() + "server/");
    ASSERT_TRUE(Reach(Status::DownloadAssetsReady));
    Engine::LogCapture log;
    assets_->DownloadAssets();
    ASSERT_TRUE(Reach(Status::Error));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "[Sound] ダウンロードに失敗しました filename: bgm_main.acb"));
    // The old copy goes too: after a failed replacement neither the file nor its entry may remain.
    EXPECT_FALSE(std::filesystem::exists(SoundFolder() / "bgm_main.acb"));
    EXPECT_EQ(LocalCrc("bgm_main.acb"), 0xFFFFFFFFu) << "the old entry would name a file that is gone";
    const uint32_t extra = LocalCrc("se_extra.acb");
    EXPECT_NE(extra, 2u) << "se_extra.acb is either checked and current or dropped, never its old entry";
    // The two transfers may end in either order, so two results are allowed: not listed at all, or
    // listed with the new file in place. In the second case the content has to be the server's.
    if (extra != 0xFFFFFFFFu) {
        EXPECT_EQ(ReadFile(SoundFolder() / "se_extra.acb"), ReadFile(fixtures_ / "server/se_extra.acb"));
    }
}

TEST_P(SoundContentTest, ADownloadCutShortLeavesNoEntryForTheFileItReplaced) {
    // se_extra.acb is current on the device; the server lists a new one, the run is cut short
    // before it arrives, and then the server goes back to the old one.
    const Catalog good = Catalog::FromJson(ReadFile(fixtures_ / "server/SoundAssets.json"));
    const uint32_t goodExtraCrc = good.assets[2].crc;
    WriteFile(SoundFolder() / "LocalSoundAssets.json",
              R"({"assets":[{"filename":"se_extra.acb","size":49,"crc":)" + std::to_string(goodExtraCrc) + R"(}],"crc":7})");
    WriteFile(SoundFolder() / "se_extra.acb", ReadFile(fixtures_ / "server/se_extra.acb"));
    assets_->Initialize(false);
    assets_->DownloadCatalog(base() + "server-bad/");
    ASSERT_TRUE(Reach(Status::DownloadAssetsReady));
    assets_->DownloadAssets();
    // No frame is run between DownloadAssets and this check, so the entry must be dropped within
    // the call itself. If it were dropped only when the new file arrives, a kill in between would
    // leave the old CRC beside a damaged file.
    EXPECT_EQ(LocalCrc("se_extra.acb"), 0xFFFFFFFFu) << "the stored catalogue drops it before its file goes";
    assets_->Cleanup();
    // What a kill in the middle of the write leaves behind.
    WriteFile(SoundFolder() / "se_extra.acb", "half");

    assets_->DownloadCatalog(base() + "server/");
    ASSERT_TRUE(Reach(Status::DownloadAssetsReady));
    // The server again lists the CRC the device once had. Had that entry survived, "half" would
    // pass for the current file and would not be fetched.
    assets_->DownloadAssets();
    ASSERT_TRUE(Reach(Status::LoadResidentAssetsReady));
    EXPECT_EQ(LocalCrc("se_extra.acb"), goodExtraCrc);
    EXPECT_EQ(ReadFile(SoundFolder() / "se_extra.acb"), ReadFile(fixtures_ / "server/se_extra.acb"));
}

TEST_F(SoundAssetManagerTest, LocalCatalogueIsCompactInKeyOrderAndReadsBack) {
    Catalog c;
    // 4294967295 is the largest 32-bit value, so writing or reading the CRC as a signed number
    // would show up here.
    c.assets.push_back({"a.acb", 10, 4294967295u});
    c.crc = 3;
    EXPECT_EQ(c.ToJson(), R"({"assets":[{"filename":"a.acb","size":10,"crc":4294967295}],"crc":3})");
    // Unknown keys are skipped, whatever their type, and a missing size or crc reads as 0.
    const Catalog back = Catalog::FromJson(R"({"x":1,"assets":[{"filename":"a.acb","crc":4294967295,"extra":[]}]})");
    ASSERT_EQ(back.assets.size(), 1u);
    EXPECT_EQ(back.assets[0].size, 0);
    EXPECT_EQ(back.assets[0].crc, 4294967295u);
    EXPECT_EQ(back.crc, 0u);
    // In turn: a negative size, a CRC one above the 32-bit maximum, an object where the array
    // belongs, and text that is not JSON. Each must throw instead of giving a partly filled
    // catalogue.
    for (const char* bad : {R"({"assets":[{"filename":"a","size":-1}]})", R"({"assets":[{"crc":4294967296}]})",
                            R"({"assets":{}})", "nope"}) {
        EXPECT_ANY_THROW(Catalog::FromJson(bad)) << bad;
    }
}

TEST_F(SoundAssetManagerTest, FileNamesThatLeaveTheSoundFolderAreRefused) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Subfolders are allowed, steps out of the folder are not: "a/../../x" goes down one level and
    // up two, ending one above the start. Backslashes, colons, percent signs, empty names and
    // empty path parts are refused as well.
    const Case cases[] = {{"bgm.acb", true}, {"movie/op.usm", true}, {"../x.acb", false}, {"a/../../x", false},
                          {"/etc/passwd", false}, {"a\\b", false}, {"http://evil/x", false}, {"", false},
                          {"a//b", false}, {"c:x", false}, {"a%2e%2e", false}};
    for (const Case& c : cases) EXPECT_EQ(SoundAssetManager::IsSafeFileName(c.name), c.safe) << c.name;

    assets_->Initialize(false);
    Engine::LogCapture log;
    assets_->DownloadCatalog(kBase + "server-unsafe/");
    // Refused entries are left out of the queue and do not fail the sync. Nothing remains to be
    // fetched, so the manager skips DownloadAssetsReady.
    ASSERT_TRUE(Reach(Status::LoadResidentAssetsReady));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 3u);
    for (const std::string& url : transport_->requests()) EXPECT_EQ(url, kBase + "server-unsafe/SoundAssets.json");
    // The sound folder is install/RemoteSoundAssets, so a name with one "../" would land here.
    EXPECT_FALSE(std::filesystem::exists(root_ / "install" / "escape.acb"));
}

TEST_F(SoundAssetManagerTest, SheetsAreCountedAndWrongStatusCallsOnlyWarn) {
    Engine::LogCapture log;
    // Called before Initialize, while the status is still Invalid: it must only warn, and a null
    // callback is accepted.
    assets_->LoadCueSheet("bgm_main", nullptr);
    assets_->Initialize(false);
    assets_->Initialize(false);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "[Sound] Initializeが多重で呼び出されている"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "LoadCueSheetできないステータス status: Invalid"));
    assets_->DownloadCatalog(kBase + "server/");
    ASSERT_TRUE(Reach(Status::DownloadAssetsReady));
    assets_->DownloadAssets();
    ASSERT_TRUE(Reach(Status::LoadResidentAssetsReady));
    assets_->LoadResidentAssets();
    ASSERT_TRUE(StepUntil([&] { return !assets_->IsBusy(); }));

    int calls = 0;
    bool ok = false;
    // The sheet is already loaded as a resident one, so this call adds a second use. The first
    // unload below takes the count from 2 to 1 and the cue stays; the second takes it to 0 and the
    // cue is gone.
    assets_->LoadCueSheet("bgm_main", [&](const std::string&, bool success) {
        ++calls;
        ok = success;
    });
    EXPECT_EQ(calls, 1) << "an already loaded sheet answers at once";
    EXPECT_TRUE(ok);
    assets_->UnloadCueSheet("bgm_main");
    EXPECT_NE(assets_->GetCueInfo("bgm_battle"), nullptr);
    assets_->UnloadCueSheet("bgm_main");
    EXPECT_EQ(assets_->GetCueInfo("bgm_battle"), nullptr);
    assets_->UnloadCueSheet("sound_all_buildin");
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "ビルトインキューシートは削除できません"));

    bool failed = true;
    assets_->LoadCueSheet("no_such_sheet", [&](const std::string&, bool success) { failed = !success; });
    ASSERT_TRUE(StepUntil([&] { return !assets_->IsBusy(); }));
    EXPECT_TRUE(failed);
    // Sheet names are checked too, and within the call: the error is expected without running a
    // frame.
    assets_->LoadCueSheet("../escape", nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "キューシート名が不正です"));

    // Removes the whole sound folder, catalogue included, and returns to the status from which a
    // new sync can start.
    assets_->RemoveCacheAll();
    EXPECT_FALSE(std::filesystem::exists(SoundFolder()));
    EXPECT_EQ(assets_->status(), Status::DownloadCatalogReady);
}

}  // namespace
