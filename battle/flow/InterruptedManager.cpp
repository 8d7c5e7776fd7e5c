#include "battle/flow/InterruptedManager.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "battle/flow/GameInterruptedRecords.h"
#include "data/storage/FileBackend.h"
#include "engine/core/Debug.h"

namespace Ovani::Battle {

using Engine::Debug;

namespace {

// A file's place in the save order: the number its name holds (the save counter, or the local
// time of files named the older way). Nothing for a name that holds no number.
std::optional<uint64_t> StampOf(const std::string& path) {
    std::string name = FileUtility::GetFileName(path);
    if (name.ends_with(InterruptedManager::kExtension)) name.resize(name.size() - InterruptedManager::kExtension.size());
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (ec != std::errc() || end != name.data() + name.size() || name.empty()) return std::nullopt;
    return value;
}

// The folder's files, newest first by their numbers (names of any width), then the others.
std::vector<std::string> NewestFirst(const std::string& folder) {
    std::vector<std::pair<std::optional<uint64_t>, std::string>> files;
    for (auto& path : FileUtility::GetFilePathList(folder)) files.emplace_back(StampOf(path), std::move(path));
    std::sort(files.begin(), files.end(), std::greater<>());
    std::vector<std::string> out;
    out.reserve(files.size());
    for (auto& [stamp, path] : files) out.push_back(std::move(path));
    return out;
}

std::optional<uint64_t> NewestStamp(const std::string& folder) {
    const auto files = NewestFirst(folder);
    if (files.empty()) return std::nullopt;
    return StampOf(files.front());
}

}  // namespace

struct InterruptedManager::Files {
    std::string play, pause;
    SuspendCipherSettings cipher;
    // Never null once the store is made.
    std::shared_ptr<Utility::IFileBackend> backend;
    int saveLimitCount = 3;
    uint64_t saveCounter = 0;

    Utility::IFileBackend& Backend() const { return *backend; }

    // The name of the next file (without its extension): the battle's own count of its saves,
    // above every file either folder holds (those of a battle that resumed, and files named by
    // the local time): two saves in one second are two files, and the newest is always the last
    // saved.
    std::string NextCount() {
        for (const std::string& folder : {play, pause}) {
            if (const auto stamp = NewestStamp(folder)) saveCounter = std::max(saveCounter, *stamp);
        }
        return std::to_string(++saveCounter);
    }

    void Prune(const std::string& folder) {
        const auto files = NewestFirst(folder);
        for (size_t i = static_cast<size_t>(saveLimitCount); i < files.size(); ++i) Backend().Remove(files[i]);
    }

    // One queued save, on whichever thread the queue runs it: sealed, written, the older files
    // pruned. `name` is empty when the save counter names it.
    void Write(const std::string& folder, std::string name, const std::string& body) {
        const std::string path = folder + "/" + (name.empty() ? NextCount() : std::move(name)) + std::string(kExtension);
        const std::vector<uint8_t> content = FileUtility::Seal(body, cipher);
        if (content.empty()) {
            Debug::LogError("[Suspend] the snapshot could not be sealed: " + path);
            return;
        }
        std::string error;
        if (!Backend().CreateDirectories(folder, 0700, error)) {
            Debug::LogError("[Suspend] cannot create " + folder + ": " + error);
            return;
        }
        if (!Utility::WriteFileAtomically(Backend(), path, content, 0600, error)) {
            Debug::LogError("[Suspend] the snapshot was not written: " + path + ": " + error);
            return;
        }
        Debug::Log("File was write successfully: " + path);
        Prune(folder);
    }
};

InterruptedManager::InterruptedManager(Options options)
    : options_(std::move(options)),
      files_(std::make_shared<Files>()),
      writes_(options_.ownWriter ? std::make_unique<Engine::SerialQueue>(Engine::SerialQueue::OwnThread{})
                                 : std::make_unique<Engine::SerialQueue>(options_.post)) {
    if (options_.saveLimitCount < 1) options_.saveLimitCount = 1;
    files_->play = options_.cacheFolder + "/PlayInterruptedData";
    files_->pause = options_.cacheFolder + "/PauseInterruptedData";
    files_->cipher = options_.cipher;
    files_->backend = options_.backend ? options_.backend : Utility::PosixFileBackend::SharedHeld();
    files_->saveLimitCount = options_.saveLimitCount;
    // A write the process was killed in leaves its temporary file: no snapshot, only clutter
    // that would count as one.
    for (const std::string& folder : {PlayDataPath(), PauseDataPath()}) {
        for (const std::string& path : FileUtility::GetTemporaryFilePathList(folder)) {
            Debug::Log("[Suspend] a write cut short is cleared: " + path);
            Backend().Remove(path);
        }
    }
}

InterruptedManager::~InterruptedManager() { FlushPendingWrites(); }

std::string InterruptedManager::PlayDataPath() const { return files_->play; }
std::string InterruptedManager::PauseDataPath() const { return files_->pause; }

Utility::IFileBackend& InterruptedManager::Backend() const { return files_->Backend(); }

void InterruptedManager::StackInterruptedData(const std::string& guid, std::string line) {
    stack_.Set(guid, std::move(line));
}

void InterruptedManager::SaveInterruptedData(ApplicationState applicationState, bool isSynchronize,
                                             GameStateID currentState) {
    const bool pause = applicationState == ApplicationState::Pause;
    std::string body;
    size_t objects = 1;
    if (pause) {
        PauseInterruptedData record;
        record.gameStateID = currentState;
        body = InterruptedLines::ToLine(record) + "\n";
    } else {
        // A record is one line (its JSON holds no raw line break): the body is sized once.
        size_t size = 0;
        for (const auto& [guid, line] : stack_) size += line.size() + 1;
        body.reserve(size);
        for (const auto& [guid, line] : stack_) {
            body += line;
            body += '\n';
        }
        objects = stack_.Count();
    }
    stack_.Clear();
    Debug::Log("Start saving " + std::to_string(objects) + " objects");
    // The test's clock names the file at the save; the save counter, in the write's turn.
    std::string name = options_.timeStamp ? options_.timeStamp() : std::string();
    // The write owns its copy of everything it touches but the shared settings.
    writes_->Post([files = files_, folder = pause ? PauseDataPath() : PlayDataPath(), name = std::move(name),
                   body = std::move(body)]() mutable { files->Write(folder, std::move(name), body); });
    if (isSynchronize) FlushPendingWrites();
}

void InterruptedManager::FlushPendingWrites() { writes_->Drain(); }

// What the queued writes leave is what exists: a write that fails leaves nothing to offer.
bool InterruptedManager::IsExistsPlayInterruptedData() const {
    writes_->Drain();
    return !FileUtility::GetFilePathList(PlayDataPath()).empty();
}

bool InterruptedManager::IsExistsPauseInterruptedData() const {
    writes_->Drain();
    return !FileUtility::GetFilePathList(PauseDataPath()).empty();
}

bool InterruptedManager::IsExistsAnyInterruptedData() const {
    return IsExistsPlayInterruptedData() || IsExistsPauseInterruptedData();
}


ApplicationState InterruptedManager::GetLatestApplicationState() {
    FlushPendingWrites();
    const auto play = NewestStamp(PlayDataPath());
    const auto pause = NewestStamp(PauseDataPath());
    if (play && pause) return *play > *pause ? ApplicationState::Play : ApplicationState::Pause;
    if (play) return ApplicationState::Play;
    if (pause) return ApplicationState::Pause;
    return ApplicationState::None;
}

std::optional<std::string> InterruptedManager::NewestValidBody(
    const std::string& folder, const std::function<bool(const std::string&)>& accept) {
    const auto files = NewestFirst(folder);
    for (const auto& path : files) {
        if (FileUtility::IsInvalidFile(path)) continue;
        auto content = Backend().ReadAll(path);
        if (!content) continue;
        bool corrupted = false;
        auto body = FileUtility::OpenBody(*content, options_.cipher, corrupted);
        if (!body) {
            if (corrupted) Debug::LogError("File data is corrupted: " + path);
            continue;
        }
        if (!accept(*body)) {
            Debug::LogError("File data is corrupted: " + path);
            continue;
        }
        return body;
    }
    return std::nullopt;
}

namespace {

std::vector<std::string> SplitLines(const std::string& body) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < body.size()) {
        size_t end = body.find('\n', at);
        if (end == std::string::npos) end = body.size();
        if (end > at) lines.push_back(body.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

}  // namespace

void InterruptedManager::LoadPlayInterruptedData() {
    FlushPendingWrites();
    loaded_.clear();
    Debug::Log("Start loading play interrupted data");
    std::string gameLine;
    // Every line must at least read as a record; a file with one that does not is damaged.
    auto accept = [&](const std::string& body) {
        gameLine.clear();
        try {
            for (const auto& line : SplitLines(body)) {
                if (InterruptedLines::ReadBase(line).objectTypeID == 0) gameLine = line;
            }
            return true;
        } catch (const std::exception& e) {
            Debug::LogError(std::string("[Suspend] a record line does not read: ") + e.what());
            return false;
        }
    };
    auto body = NewestValidBody(PlayDataPath(), accept);
    if (!body) return;
    loaded_ = SplitLines(*body);
    if (!gameLine.empty()) gameLine_ = gameLine;
}

std::optional<GameStateID> InterruptedManager::LoadPauseInterruptedData() {
    FlushPendingWrites();
    Debug::Log("Start loading pause interrupted data");
    std::optional<GameStateID> state;
    auto accept = [&](const std::string& body) {
        try {
            auto lines = SplitLines(body);
            if (lines.empty()) return false;
            state = InterruptedLines::ReadPause(lines.front()).gameStateID;
            return true;
        } catch (const std::exception& e) {
            Debug::LogError(std::string("[Suspend] the pause record does not read: ") + e.what());
            return false;
        }
    };
    if (!NewestValidBody(PauseDataPath(), accept)) return std::nullopt;
    return state;
}

void InterruptedManager::DeleteInterruptedData() {
    writes_->Clear();
    FileUtility::DeleteAllFile(Backend(), PlayDataPath(), false);
    FileUtility::DeleteAllFile(Backend(), PauseDataPath(), false);
}

}  // namespace Ovani::Battle
