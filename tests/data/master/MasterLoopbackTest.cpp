// The master load cycle end to end over loopback: the manager's own list source and file fetcher
// (the game API pipeline) against the stand-in serving the sample tables, the cache in a
// temporary data folder. The frame clock is frozen, so no request times out on a busy machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "GameApiServer.h"
#include "MasterFakes.h"
#include "MasterStandIn.h"
#include "MasterTestSupport.h"
#include "data/master/CardRecords.h"
#include "data/master/SkillRecords.h"
#include "engine/loop/FrameClock.h"
#include "pipeline/HttpConnectionManager.h"
#include "pipeline/RecordingPorts.h"

namespace {

using namespace Ovani::Master;
using Dialogs = Ovani::Network::RecordingConnectionDialogs;

class MasterLoopbackTest : public master_test::MasterTest {
protected:
    MasterLoopbackTest() {
        loop().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(0.0));
        auto& http = pipeline();
        http.settings().apiBaseUrl = api_.baseUrl();
        world_.Provide<Ovani::Network::IConnectionDialogs>(dialogs_);
        world_.Provide<Ovani::Network::IRebootService>(reboot_);
        world_.Provide<Ovani::Network::IServerClock>(std::make_shared<Ovani::Network::FixedServerClock>(1767225600));
        m().SetCacheStore(std::make_shared<MasterFileCache>(folder_.path()));
        for (const auto& t : stand_.tables()) names_.push_back(t.name);
        std::sort(names_.begin(), names_.end());
    }
    ~MasterLoopbackTest() override { pipeline().Cleanup(); }

    Ovani::Network::HttpConnectionManager& pipeline() { return world_.Get<Ovani::Network::HttpConnectionManager>(); }

    std::vector<std::string> Requested() const {
        auto r = stand_.requested();
        std::sort(r.begin(), r.end());
        return r;
    }
    bool Cached(const std::string& name) const {
        return std::filesystem::exists(MasterFileCache(folder_.path()).PathOf(name));
    }
    // After the indices are built, a card, a skill and a quest's waves answer.
    static void ExpectLookupsAnswer(MasterDataManager& manager) {
        manager.CreateInnterMaster();
        ASSERT_NE(manager.GetCard(2001), nullptr);
        EXPECT_EQ(manager.GetCard(2001)->Name, "星の魔導士");
        ASSERT_NE(manager.GetSpecialMove(1001, 1), nullptr);
        EXPECT_EQ(manager.GetSpecialMove(1001, 1)->Id, 101u);
        ASSERT_TRUE(manager.GetPlayerSkill(1001, 1));
        EXPECT_EQ(manager.GetPlayerSkill(1001, 1)->size(), 1u);
        EXPECT_EQ(manager.GetQuestWaveList(1).size(), 2u);
    }

    master_test::TempFolder folder_;
    OvaniTest::GameApiServer api_;
    OvaniTest::MasterStandIn stand_{api_, std::string(OVANI_FIXTURES_DIR "/master/tables"),
                                    std::string(MasterSettings::DefaultDownloadKey())};
    std::shared_ptr<Dialogs> dialogs_ = std::make_shared<Dialogs>();
    std::shared_ptr<Ovani::Network::RecordingReboot> reboot_ = std::make_shared<Ovani::Network::RecordingReboot>();
    std::vector<std::string> names_;  // every table of the sample set, by name
};

TEST_F(MasterLoopbackTest, FirstStartDownloadsTheSampleSetAndTheNextStartDownloadsNothing) {
    Prepare(m());
    EXPECT_EQ(m().oldDataBinaries().size(), names_.size());
    EXPECT_TRUE(Download(m()));
    EXPECT_EQ(Requested(), names_);  // each table once
    EXPECT_EQ(m().DownloadedSize(), m().AllDLSize());
    for (const auto& name : names_) EXPECT_TRUE(Cached(name)) << name;
    ExpectLookupsAnswer(m());

    stand_.ClearRequested();
    auto* next = Engine::SceneObject::Create("Master again")->AddComponent<MasterDataManager>();
    next->SetCacheStore(std::make_shared<MasterFileCache>(folder_.path()));
    Prepare(*next);
    EXPECT_EQ(next->AllDLSize(), 0);
    EXPECT_TRUE(Download(*next));
    EXPECT_TRUE(stand_.requested().empty());
    EXPECT_EQ(api_.CountFor(OvaniTest::MasterStandIn::kListPath), 2u);
    ExpectLookupsAnswer(*next);
    EXPECT_TRUE(dialogs_->shown().empty());
}

TEST_F(MasterLoopbackTest, AFileAnsweringAServerErrorFailsTheCycleAndTheRetryFetchesOnlyThatTable) {
    stand_.SetFileStatus("cards", 500);
    Prepare(m());
    auto done = m().DownloadMaster();
    // The failed GET waits in the pipeline's retry dialog while the other tables finish.
    ASSERT_TRUE(loop_test::StepUntil(loop(), [&] {
        return dialogs_->IsOpen(Dialogs::Kind::Retry) && stand_.requested().size() == names_.size() &&
               pipeline().sendingCount() == 0;
    }));
    // Cancel goes back to the title; the reboot's clean-up ends the waiting request.
    ASSERT_TRUE(dialogs_->PressCancel());
    EXPECT_EQ(reboot_->reboots, 1);
    pipeline().Cleanup();
    Run(done);
    EXPECT_FALSE(done.Result());
    ASSERT_EQ(m().oldDataBinaries().size(), 1u);
    EXPECT_EQ(m().oldDataBinaries().front().Master.Name, "cards");
    EXPECT_FALSE(Cached("cards"));
    EXPECT_TRUE(Cached("card_levels"));

    stand_.SetFileStatus("cards", 200);
    stand_.ClearRequested();
    EXPECT_TRUE(Download(m()));
    EXPECT_EQ(stand_.requested(), std::vector<std::string>{"cards"});
    EXPECT_TRUE(Cached("cards"));
    ExpectLookupsAnswer(m());
}

TEST_F(MasterLoopbackTest, RetryConfirmedAfterAServerErrorCompletesTheSameCycle) {
    stand_.SetFileStatus("cards", 500);
    Prepare(m());
    auto done = m().DownloadMaster();
    ASSERT_TRUE(loop_test::StepUntil(loop(), [&] { return dialogs_->IsOpen(Dialogs::Kind::Retry); }));
    stand_.SetFileStatus("cards", 200);
    ASSERT_TRUE(dialogs_->PressOk(Dialogs::Kind::Retry));
    Run(done);
    EXPECT_TRUE(done.Result());
    const auto requested = stand_.requested();
    EXPECT_EQ(std::count(requested.begin(), requested.end(), "cards"), 2);
    EXPECT_EQ(reboot_->reboots, 0);
    ExpectLookupsAnswer(m());
}

}  // namespace
