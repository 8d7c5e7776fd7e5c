/*
 * Each call builds its own shared request, sends it and suspends until Wait finishes, then moves
 * the reply out of the request, or returns an empty optional when the request did not succeed.
 */
#include "data/master/MasterNetworkSources.h"

#include <memory>

#include "pipeline/MasterRequests.h"

namespace Ovani::Master {

Engine::Task<std::optional<MasterListReply>> ApiMasterListSource::RequestMasterList(Language language) {
    auto request = std::make_shared<Network::MasterAllRequest<Master>>();
    request->body.Language = language;
    request->Send();
    co_await request->Wait();
    if (!request->IsSucceeded()) co_return std::nullopt;
    MasterListReply reply;
    reply.Masters = std::move(request->ResponseData.Masters);
    reply.MasterEndpoint = std::move(request->ResponseData.MasterEndpoint);
    co_return reply;
}

Engine::Task<std::optional<std::vector<uint8_t>>> ApiMasterFileFetcher::Fetch(std::string url, std::string masterName) {
    auto request = std::make_shared<Network::MasterDataRequest>();
    request->Send(std::move(url), std::move(masterName));
    co_await request->Wait();
    if (!request->IsSucceeded()) co_return std::nullopt;
    // ResponseData is a member of the request, not a local, so without the move the whole file
    // body would be copied.
    co_return std::move(request->ResponseData);
}

}  // namespace Ovani::Master
