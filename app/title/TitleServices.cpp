/*
 * Forwards the download, storage and fatal error operations to the application's own managers,
 * looked up at each call, so the interface holds no state.
 */
#include "app/title/TitleServices.h"

#include "data/storage/FileUtil.h"
#include "pipeline/HttpConnectionManager.h"

namespace Ovani {

void ITitleServices::RegisterDownloadListener(DownloadManager::IListener* listener) {
    DownloadManager::Instance().RegisterListener(listener);
}
void ITitleServices::UnregisterDownloadListener(DownloadManager::IListener* listener) {
    DownloadManager::Instance().UnregisterListener(listener);
}
void ITitleServices::InitDownload(const std::string& label, bool onlyMaster) {
    DownloadManager::Instance().InitDownload(label, onlyMaster);
}
void ITitleServices::StartDownload() { DownloadManager::Instance().StartDownload(); }
bool ITitleServices::IsDownloadBusy() const { return DownloadManager::Instance().IsBusy(); }
void ITitleServices::RelistMasterDownload() { DownloadManager::Instance().RelistMaster(); }
int64_t ITitleServices::DownloadTotalSize() const { return DownloadManager::Instance().TotalSize(); }
int64_t ITitleServices::AvailableStorageSize() const {
    return Utility::FileUtilPlugin::GetAvailableStorageSize(false);
}

void ITitleServices::FatalError(const std::string& message, const std::string& title) {
    Network::HttpConnectionManager::Current().FatalError(message, title, false);
}

}  // namespace Ovani
