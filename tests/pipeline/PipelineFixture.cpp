/*
 * Builds the world that the pipeline tests run in: a frame clock with zero delta, a manager
 * pointed at the fixture's own server, and recording ports in place of dialogs and reboot. Time
 * stands still until a test calls Advance or moves the clocks itself.
 */
#include "PipelineFixture.h"

#include "serialization/MsgPackWriter.h"

namespace pipeline_test {

OVANI_PACKABLE_DEFINE(TimeReply)
OVANI_PACKABLE_DEFINE(GachaPullBody)
OVANI_PACKABLE_DEFINE(GachaPullReply)
OVANI_PACKABLE_DEFINE(TestItem)
OVANI_PACKABLE_DEFINE(ItemListReply)
OVANI_PACKABLE_DEFINE(TestMaster)

std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<uint8_t> Pack(const Framework::IPackable& record) {
    Framework::MsgPackWriter w;
    record.Pack(w);
    return w.ToArray();
}

PipelineTest::PipelineTest() {
    auto source = std::make_unique<Engine::FixedFrameTimeSource>(0.0);
    time_ = source.get();
    loop().SetTimeSource(std::move(source));
    auto& m = manager();
    m.settings().apiBaseUrl = server_.baseUrl();
    m.settings().storeUrl = "https://store.example/app";
    world_.Provide<Ovani::Network::IConnectionDialogs>(dialogs_);
    world_.Provide<Ovani::Network::IRebootService>(reboot_);
    world_.Provide<Ovani::Network::IServerClock>(std::make_shared<Ovani::Network::FixedServerClock>(1767225600));
    m.SetWaitClock([this] { return waitSeconds_; });
}

// Runs before the members are destroyed, so requests still open end while the dialogs, the server
// and waitSeconds_, which the wait clock reads through this, exist.
PipelineTest::~PipelineTest() { manager().Cleanup(); }

void PipelineTest::Advance(double seconds, double step) {
    time_->set_delta(step);
    // The small slack absorbs rounding in the summed steps: Advance(0.2, 0.1) runs at t = 0 and
    // 0.1 and stops there. A duration that is no multiple of step is rounded up to whole frames.
    for (double t = 0; t < seconds - 1e-9; t += step) {
        waitSeconds_ += step;
        loop().Step();
    }
    time_->set_delta(0.0);
}

}  // namespace pipeline_test
