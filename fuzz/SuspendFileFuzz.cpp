// Feeds arbitrary bytes to the reader of the battle's suspend files: once as a file's whole
// content (the cipher, the gzip member and the check line in front of everything), and once
// sealed as a body, so that the JSON record lines and the resume's checks of them see the bytes
// too. A file that does not open or fit is refused and deleted; nothing may crash, read out of
// bounds or throw out of the resume.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include <unistd.h>

#include "battle/field/InterruptedRecords.h"
#include "battle/flow/BattleResume.h"
#include "battle/flow/FileUtility.h"
#include "battle/flow/GameInterruptedRecords.h"
#include "battle/flow/InterruptedManager.h"
#include "engine/core/Debug.h"

namespace {

namespace B = Ovani::Battle;

void Check(bool ok) {
    if (!ok) std::abort();
}

const std::string& Folder() {
    static const std::string folder = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("ovani-suspend-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    return folder;
}

void Resume(std::span<const uint8_t> content) {
    B::InterruptedManager::Options options;
    options.cacheFolder = Folder();
    B::InterruptedManager store(options);
    std::filesystem::create_directories(store.PlayDataPath());
    {
        std::ofstream out(store.PlayDataPath() + "/20260101000000.dat", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    }
    B::BattleResume::ResumeFacts facts;
    facts.gameId = "g";
    facts.questId = 1;
    facts.maxQuestWave = 3;
    facts.cardCount = 4;
    facts.playerCount = 1;
    facts.waveObjectIds = {{1, 2}, {1, 2}, {1, 2}};
    (void)B::BattleResume::RunResume(store, facts, {});
    (void)store.LoadPauseInterruptedData();
    store.DeleteInterruptedData();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Engine::Debug::SetFilterLevel(Engine::LogType::Exception);  // every refusal logs
        return true;
    }();
    (void)quiet;
    const std::span<const uint8_t> input(data, size);
    const B::SuspendCipherSettings cipher;
    bool corrupted = false;
    (void)B::FileUtility::OpenBody(input, cipher, corrupted);
    Resume(input);

    // The bytes as a body: sealing and opening gives them back exactly.
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto sealed = B::FileUtility::Seal(body, cipher);
    const auto opened = B::FileUtility::OpenBody(sealed, cipher, corrupted);
    Check(opened && *opened == body);
    for (size_t at = 0; at < body.size();) {
        size_t end = body.find('\n', at);
        if (end == std::string_view::npos) end = body.size();
        try {
            const std::string_view line = body.substr(at, end - at);
            (void)B::InterruptedLines::ReadBase(line);
        } catch (const std::exception&) {
        }
        const std::string_view line = body.substr(at, end - at);
        for (auto read : {+[](std::string_view l) { (void)B::InterruptedLines::ReadGame(l); },
                          +[](std::string_view l) { (void)B::InterruptedLines::ReadObject(l); },
                          +[](std::string_view l) { (void)B::InterruptedLines::ReadPlayer(l); },
                          +[](std::string_view l) { (void)B::InterruptedLines::ReadItem(l); },
                          +[](std::string_view l) { (void)B::InterruptedLines::ReadEnemy(l); }}) {
            try {
                read(line);
            } catch (const std::exception&) {
            }
        }
        at = end + 1;
    }
    Resume(sealed);
    return 0;
}
