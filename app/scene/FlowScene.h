#pragma once
// The base of the scenes that run a start-up flow (the title, the new-user scene): a state
// machine over one job queue, the screens as the listener the flow tells what it is doing, and
// the start-up download's notifications turned into the flow's progress and errors. A scene
// registers its jobs and states and raises its errors; the base does the rest the same way for
// both:
// - a job state tells the listener OnStartJob when entered and OnFinishJob when left, and moves
//   on to its successor once its queued jobs have run;
// - an error raised while a job state runs (RaiseError) tells the listener OnError and stands
//   over the state's successor: the state leaves for QuitJob, whose step drops the queued jobs
//   and rests in Idle. So a failed job is never taken for done because the queue emptied.
//
// The template parameters are the scene itself and its flow's vocabulary, a struct declared
// before the scene with the enumerations MainIndex (with Idle and QuitJob), JobIndex and Error
// (with DLInitFailed and DLFailed) and the listener interface IListener (with OnStartJob,
// OnFinishJob, OnStartDL, OnUpdateDL, OnFinishDL and OnError, each given the scene). The scene
// knows them by the same names (TitleScene::MainIndex, TitleScene::IListener ...).
#include <functional>
#include <memory>
#include <utility>

#include "app/download/DownloadManager.h"
#include "engine/scene/Component.h"
#include "framework/sequence/CommonState.h"
#include "framework/sequence/FlowQueueSystem.h"
#include "framework/sequence/FlowState.h"
#include "framework/sequence/FsmSystem.h"

namespace Ovani {

template <class Scene, class Flow>
class FlowScene : public Engine::Component, public DownloadManager::IListener {
public:
    using MainIndex = typename Flow::MainIndex;
    using JobIndex = typename Flow::JobIndex;
    using Error = typename Flow::Error;
    // The screens' listener (it hides the download's listener interface, which the base is).
    using IListener = typename Flow::IListener;
    using FsmSystem = KORVA::Sequence::Fsm::FsmSystem;
    using FlowQueueSystem = KORVA::Sequence::Flow::FlowQueueSystem;
    using FlowSystemBase = KORVA::Sequence::Flow::FlowSystemBase;
    using StateCallback = std::function<void(FsmSystem&, FlowSystemBase*)>;

    ~FlowScene() override { StopListeningToDownloads(); }
    FlowScene(const FlowScene&) = delete;
    FlowScene& operator=(const FlowScene&) = delete;

    MainIndex CurrentState() const { return static_cast<MainIndex>(main_.CurrentState()); }
    FlowQueueSystem& jobs() { return *jobs_; }
    IListener* listener() const { return listener_; }
    void SetListener(IListener* listener) { listener_ = listener; }

    // Tells the listener, then QuitJob (see above).
    void RaiseError(Error error) {
        errorRaised_ = true;
        main_.SetState(MainIndex::QuitJob);
        Tell([&](IListener& l) { l.OnError(self(), error); });
        OnErrorRaised(error);
    }

    // ----- the start-up download -----
    void OnDLError(DLError error) override {
        switch (error) {
            case DLError::MasterInitFailed:
            case DLError::AssetInitFailed:
            case DLError::SoundInitFailed:
                RaiseError(Error::DLInitFailed);
                break;
            case DLError::MasterDLFailed:
            case DLError::AssetDLFailed:
            case DLError::SoundDLFailed:
                RaiseError(Error::DLFailed);
                break;
            case DLError::None:
                break;
        }
    }
    void OnStartInitDL() override {}
    void OnFinishInitDL(int64_t /*downloadSize*/) override {}
    void OnStartDL() override {
        Tell([&](IListener& l) { l.OnStartDL(self()); });
    }
    void OnUpdateDL(float progress) override {
        Tell([&](IListener& l) { l.OnUpdateDL(self(), progress); });
    }
    void OnFinishDL() override {
        Tell([&](IListener& l) { l.OnFinishDL(self()); });
    }

    void Update() override { main_.Execute(); }
    void OnDestroy() override {
        // The screens may already be gone in the same destroy pass: the leaving steps tell nobody.
        listener_ = nullptr;
        main_.Clear();
        StopListeningToDownloads();
    }

protected:
    explicit FlowScene(int jobCapacity)
        : main_(KORVA::Sequence::EnumType<MainIndex>{}),
          jobs_(std::make_shared<FlowQueueSystem>(KORVA::Sequence::EnumType<JobIndex>{}, jobCapacity)) {
        main_.RegisterState(MainIndex::Idle, std::make_shared<KORVA::Sequence::Fsm::CommonState>());
        main_.RegisterState(MainIndex::QuitJob, std::make_shared<KORVA::Sequence::Fsm::CommonState>([this](FsmSystem&) {
                                jobs_->Clear();
                                main_.SetState(MainIndex::Idle);
                            }));
    }

    // What a scene adds to a raised error (after the listener has heard of it).
    virtual void OnErrorRaised(Error) {}

    template <class F>
    void Tell(F&& f) {
        if (listener_) f(*listener_);
    }

    void RegisterJob(JobIndex job, std::shared_ptr<KORVA::Sequence::IFlow> flow) {
        jobs_->RegisterFlow(static_cast<int>(job), std::move(flow));
    }
    void RunJob(JobIndex job, KORVA::Sequence::ObjectRef parameter = {}) {
        jobs_->RunFlow(static_cast<int>(job), std::move(parameter));
    }
    void RegisterState(MainIndex state, std::shared_ptr<KORVA::Sequence::Fsm::IState> impl) {
        main_.RegisterState(state, std::move(impl));
    }
    void SetState(MainIndex state) { main_.SetState(state); }

    enum class JobNotices { Tell, Quiet };
    // A job state: `entry` queues its jobs; once they have run the flow goes on to `next` (in the
    // same frame with Continue, at the next with End). `exit` runs on leaving, before an error
    // raised meanwhile takes the flow to QuitJob; it may redirect the flow itself.
    std::shared_ptr<KORVA::Sequence::Fsm::IState> JobState(MainIndex next, StateCallback entry, StateCallback exit,
                                                           JobNotices notices = JobNotices::Tell,
                                                           KORVA::Sequence::Fsm::FsmStatus status =
                                                               KORVA::Sequence::Fsm::FsmStatus::Continue) {
        const bool tell = notices == JobNotices::Tell;
        return std::make_shared<KORVA::Sequence::Fsm::FlowState>(
            jobs_, status, static_cast<int>(next),
            [this, tell, entry = std::move(entry)](FsmSystem& fsm, FlowSystemBase* flow) {
                errorRaised_ = false;
                if (tell) Tell([&](IListener& l) { l.OnStartJob(self()); });
                if (entry) entry(fsm, flow);
            },
            StateCallback{},
            [this, tell, exit = std::move(exit)](FsmSystem& fsm, FlowSystemBase* flow) {
                if (tell) Tell([&](IListener& l) { l.OnFinishJob(self()); });
                if (exit) exit(fsm, flow);
                if (errorRaised_) fsm.SetState(static_cast<int>(MainIndex::QuitJob));
            });
    }
    // An error was raised since the current job state was entered.
    bool ErrorRaised() const { return errorRaised_; }

    // Listens to the start-up download through these until the scene goes (or listens again). The
    // unsubscribe may run after the scene's own destructor: it must not reach the scene.
    void ListenToDownloads(std::function<void(DownloadManager::IListener*)> subscribe,
                           std::function<void(DownloadManager::IListener*)> unsubscribe) {
        StopListeningToDownloads();
        if (subscribe) subscribe(this);
        unsubscribe_ = std::move(unsubscribe);
    }
    void StopListeningToDownloads() {
        if (auto unsubscribe = std::exchange(unsubscribe_, nullptr)) unsubscribe(this);
    }
    bool IsListeningToDownloads() const { return static_cast<bool>(unsubscribe_); }

    FsmSystem main_;
    std::shared_ptr<FlowQueueSystem> jobs_;

private:
    Scene& self() { return static_cast<Scene&>(*this); }

    IListener* listener_ = nullptr;
    bool errorRaised_ = false;
    std::function<void(DownloadManager::IListener*)> unsubscribe_;
};

}  // namespace Ovani
