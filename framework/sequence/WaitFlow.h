#pragma once
// Flows that wait: WaitFlow until some other code clears Wait (it is not reset by a new run),
// WaitTimeFlow for a number of seconds of scaled frame time, counted from the pass that enters it.
#include "framework/sequence/Sequence.h"

namespace KORVA::Sequence::Flow {

class WaitFlow : public IFlow {
public:
    WaitFlow() = default;

    bool Wait() const { return wait; }
    void SetWait(bool value) { wait = value; }

    void Entry(FlowSystemBase&) final {}
    FlowStatus Execute(FlowSystemBase&) final { return wait ? FlowStatus::End : FlowStatus::Complete; }
    void Exit(FlowSystemBase&) final {}

private:
    bool wait = true;
};

class WaitTimeFlow : public IFlow {
public:
    explicit WaitTimeFlow(float waitTime) : waitTime(waitTime) {}

    float WaitTime() const { return waitTime; }
    void SetWaitTime(float value) { waitTime = value; }
    float RemainTime() const { return remainTime; }

    void Entry(FlowSystemBase&) final { remainTime = waitTime; }
    FlowStatus Execute(FlowSystemBase&) final;
    void Exit(FlowSystemBase&) final { remainTime = 0.0f; }

private:
    float waitTime;
    float remainTime = 0.0f;
};

}  // namespace KORVA::Sequence::Flow
