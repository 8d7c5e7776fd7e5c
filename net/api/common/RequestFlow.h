#pragma once
// A flow step that sends one request, filled in by `fill` when the step is entered, and reports
// its outcome to `onComplete` when the step exits.
#include <functional>
#include <memory>

#include "framework/sequence/ApiRequestFlow.h"

namespace Ovani::Api {

using OnRequestComplete = std::function<void(bool succeeded)>;

template <class Request>
std::shared_ptr<Framework::Flow::ApiRequestFlow<Request>> MakeRequestFlow(std::function<void(Request&)> fill,
                                                                         OnRequestComplete onComplete) {
    using Flow = Framework::Flow::ApiRequestFlow<Request>;
    return std::make_shared<Flow>(
        [fill = std::move(fill)](typename Flow::FlowSystemBase&, Request* request) {
            if (fill) fill(*request);
        },
        typename Flow::ExecuteCallback{},
        [onComplete = std::move(onComplete)](typename Flow::FlowSystemBase&, Request* request) {
            if (onComplete) onComplete(request->IsSucceeded());
        });
}

}  // namespace Ovani::Api
