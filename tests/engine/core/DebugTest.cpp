// The log mirror: a tool's own view of every line, whatever the game's filter and handler; and
// whether a line would reach the log at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/LogReach.h"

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

// Whether a line would reach anything answers as the log itself does: through the filter, or to a
// mirror from its level.
TEST(DebugMirror, ALineReachesTheLogThroughTheFilterOrAMirror) {
    const LogType savedFilter = Debug::FilterLevel();
    struct Case {
        LogType filter;
        bool mirror;
        LogType mirrorLevel;
        LogType line;
        bool reaches;
    };
    const Case cases[] = {
        {LogType::Log, false, LogType::Log, LogType::Log, true},
        {LogType::Error, false, LogType::Log, LogType::Warning, false},
        {LogType::Error, false, LogType::Log, LogType::Error, true},
        {LogType::Exception, false, LogType::Log, LogType::Error, false},
        {LogType::Exception, true, LogType::Error, LogType::Error, true},
        {LogType::Exception, true, LogType::Exception, LogType::Error, false},
    };
    for (const Case& c : cases) {
        Debug::SetFilterLevel(c.filter);
        Debug::SetMirror(c.mirrorLevel, c.mirror ? Debug::Handler([](LogType, std::string_view) {}) : Debug::Handler());
        EXPECT_EQ(LogReaches(c.line), c.reaches) << static_cast<int>(c.filter) << " " << c.mirror << " " << static_cast<int>(c.line);
    }
    Debug::SetMirror(LogType::Log, {});
    Debug::SetFilterLevel(savedFilter);
}
