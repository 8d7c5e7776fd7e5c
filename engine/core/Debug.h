#pragma once
// The engine log: three levels plus exceptions, to stderr by default, replaceable handler,
// a filter level, and a capture that tests read.
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogType { Log = 0, Warning = 1, Error = 2, Exception = 3 };

struct LogEntry {
    LogType type;
    std::string message;
};

class Debug {
public:
    using Handler = std::function<void(LogType, std::string_view)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& e);
    static void LogException(std::exception_ptr e);
    static void Write(LogType type, std::string_view message);

    // Replaces the output (stderr by default); an empty handler restores stderr.
    static void SetHandler(Handler handler);
    // The handler in place (empty: stderr), so a wrapper can pass lines on to it.
    static Handler GetHandler();
    // Messages below this level are dropped.
    static void SetFilterLevel(LogType level);
    static LogType FilterLevel();
    // A copy of every line at `level` or above, whatever the filter level and handler in place
    // (the game sets its own): a tool's own view of the log. It may be called on any thread,
    // under the log's lock. An empty handler removes it.
    static void SetMirror(LogType level, Handler handler);
};

// While alive, every log line is recorded here (and, unless echo is asked for, kept off stderr).
// Captures nest: the innermost receives the lines.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    bool Contains(LogType type, std::string_view fragment) const;
    bool Contains(std::string_view fragment) const;
    size_t Count(LogType type) const;
    void Clear();

private:
    friend class Debug;
    void Record(LogType type, std::string_view message);
    LogCapture* previous_;
    bool echo_;
    std::vector<LogEntry> entries_;
};

}  // namespace Engine
