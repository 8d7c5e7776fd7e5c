// The log mirror: a tool's own view of every line, whatever the game's filter and handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"

using namespace Engine;

TEST(DebugMirror, SeesEveryLineFromItsLevelWhateverTheFilterHandlerAndCapture) {
    std::vector<std::string> mirrored, handled;
    const LogType savedFilter = Debug::FilterLevel();
    Debug::SetHandler([&](LogType, std::string_view m) { handled.emplace_back(m); });
    Debug::SetFilterLevel(LogType::Error);  // as a release build filters
    Debug::SetMirror(LogType::Warning, [&](LogType t, std::string_view m) {
        mirrored.push_back(std::string(t == LogType::Warning ? "W " : "E ") + std::string(m));
    });
    {
        LogCapture capture;  // a test's capture does not hide the lines from the mirror
        Debug::Log("info");
        Debug::LogWarning("warning");
        Debug::LogError("error");
        EXPECT_EQ(capture.Entries().size(), 1u);
    }
    Debug::LogWarning("after");
    Debug::SetMirror(LogType::Log, {});
    Debug::LogError("unmirrored");
    Debug::SetHandler({});
    Debug::SetFilterLevel(savedFilter);
    EXPECT_EQ(mirrored, (std::vector<std::string>{"W warning", "E error", "W after"}));
    EXPECT_EQ(handled, (std::vector<std::string>{"unmirrored"}));
}
