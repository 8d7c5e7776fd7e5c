/*
 * Each log line passes through one function under one lock: first to the mirror, then through the
 * filter, then to the innermost capture, and last to the handler or stderr. The settings and the
 * top of the capture chain are shared by the whole process. Handlers run with the lock held, so
 * lines from different threads never interleave, and a slow handler holds up other threads that
 * log.
 */
#include "engine/core/Debug.h"
#include "engine/core/LogReach.h"

#include <cstdio>
#include <mutex>

namespace Engine {
namespace {

// Recursive, because a handler or mirror is called under this lock and may itself log or read the
// settings on the same thread. As a local static it is made on first use, so logging also works
// while other globals are being set up.
std::recursive_mutex& LogMutex() {
    static std::recursive_mutex m;
    return m;
}
Debug::Handler& CurrentHandler() {
    static Debug::Handler h;
    return h;
}
LogType& Filter() {
    static LogType level = LogType::Log;
    return level;
}
struct Mirror {
    LogType level = LogType::Log;
    Debug::Handler handler;
};
Mirror& CurrentMirror() {
    static Mirror m;
    return m;
}
// The head of a chain linked through each capture's previous_; null when none is alive.
LogCapture*& TopCapture() {
    static LogCapture* top = nullptr;
    return top;
}
const char* Label(LogType t) {
    switch (t) {
        case LogType::Log: return "Info";
        case LogType::Warning: return "Warning";
        case LogType::Error: return "Error";
        case LogType::Exception: return "Exception";
    }
    return "?";
}
void ToStderr(LogType type, std::string_view message) {
    // The precision bounds the print, since a view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", Label(type), static_cast<int>(message.size()), message.data());
}

}  // namespace

void Debug::Log(std::string_view m) { Write(LogType::Log, m); }
void Debug::LogWarning(std::string_view m) { Write(LogType::Warning, m); }
void Debug::LogError(std::string_view m) { Write(LogType::Error, m); }
void Debug::LogException(const std::exception& e) { Write(LogType::Exception, e.what()); }
void Debug::LogException(std::exception_ptr e) {
    if (!e) return;
    // An exception pointer cannot be read directly, so it is rethrown here to reach its message.
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        LogException(ex);
    } catch (...) {
        Write(LogType::Exception, "unknown exception");
    }
}

namespace {
// Whether the mirror takes, and the filter lets through, a line of this level (the log's lock held).
bool MirrorTakes(LogType type) {
    const Mirror& m = CurrentMirror();
    return m.handler && static_cast<int>(type) >= static_cast<int>(m.level);
}
// Levels compare by number: with the filter at Warning (1), Log (0) is dropped while Error (2) and
// Exception (3) pass.
bool FilterPasses(LogType type) { return static_cast<int>(type) >= static_cast<int>(Filter()); }
}  // namespace

void Debug::Write(LogType type, std::string_view message) {
    std::lock_guard lock(LogMutex());
    // Comes before the filter so that the mirror also sees lines the filter drops.
    if (MirrorTakes(type)) CurrentMirror().handler(type, message);
    if (!FilterPasses(type)) return;
    if (LogCapture* c = TopCapture()) {
        c->Record(type, message);
        // Without echo the line ends here, reaching neither the handler nor an outer capture.
        if (!c->echo_) return;
    }
    if (CurrentHandler()) {
        CurrentHandler()(type, message);
    } else {
        ToStderr(type, message);
    }
}

// False means that Write would drop such a line. Captures need no check, as they sit behind the
// filter. The answer holds only until a setting changes.
bool LogReaches(LogType type) {
    std::lock_guard lock(LogMutex());
    return MirrorTakes(type) || FilterPasses(type);
}

void Debug::SetHandler(Handler handler) {
    std::lock_guard lock(LogMutex());
    CurrentHandler() = std::move(handler);
}
Debug::Handler Debug::GetHandler() {
    std::lock_guard lock(LogMutex());
    return CurrentHandler();
}
void Debug::SetFilterLevel(LogType level) {
    std::lock_guard lock(LogMutex());
    Filter() = level;
}
void Debug::SetMirror(LogType level, Handler handler) {
    std::lock_guard lock(LogMutex());
    CurrentMirror() = {level, std::move(handler)};
}
LogType Debug::FilterLevel() {
    std::lock_guard lock(LogMutex());
    return Filter();
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
    std::lock_guard lock(LogMutex());
    previous_ = TopCapture();
    TopCapture() = this;
}
LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    // Puts back the capture found at construction without checking who is on top, so captures must
    // end in the reverse order of their making, as nested scopes do.
    TopCapture() = previous_;
}
// Takes no lock itself: Write calls it with the lock held.
void LogCapture::Record(LogType type, std::string_view message) { entries_.push_back({type, std::string(message)}); }
std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(LogMutex());
    // Returned as a copy, so the caller can read it while other threads go on logging.
    return entries_;
}
bool LogCapture::Contains(LogType type, std::string_view fragment) const {
    std::lock_guard lock(LogMutex());
    for (const auto& e : entries_)
        if (e.type == type && e.message.find(fragment) != std::string::npos) return true;
    return false;
}
bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(LogMutex());
    for (const auto& e : entries_)
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}
size_t LogCapture::Count(LogType type) const {
    std::lock_guard lock(LogMutex());
    size_t n = 0;
    for (const auto& e : entries_) n += e.type == type;
    return n;
}
void LogCapture::Clear() {
    std::lock_guard lock(LogMutex());
    entries_.clear();
}

}  // namespace Engine
