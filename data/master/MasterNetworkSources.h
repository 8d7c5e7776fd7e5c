#pragma once
// The load cycle's list source and file fetcher over the game API pipeline: the list is the
// master list request, each table file a plain GET through the connection manager. Failures,
// retry dialogs and the reboot are the pipeline's; these only hand on what came back.
#include "data/master/MasterSources.h"

namespace Ovani::Master {

class ApiMasterListSource : public IMasterListSource {
public:
    Engine::Task<std::optional<MasterListReply>> RequestMasterList(Language language) override;
};

class ApiMasterFileFetcher : public IMasterFileFetcher {
public:
    Engine::Task<std::optional<std::vector<uint8_t>>> Fetch(std::string url, std::string masterName) override;
};

}  // namespace Ovani::Master
