/*
 * Stores raw call stacks in a fixed static array while tracing is armed and leaves the slow work
 * of naming functions to the dump. Arming takes one throwaway backtrace first; after that each
 * recorded allocation stores its frames with the current tag. The dump stops recording, groups
 * equal stacks, turns each distinct address into a module and offset, runs addr2line module by
 * module and writes the report. The samples, counters and tag are file-level state shared by these
 * functions, and a finished dump resets the counters but not the tag.
 */
#include "AllocTrace.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace bench {

std::atomic<bool> g_allocTraceArmed{false};

namespace {

// The recorder's own frames count towards this depth, so with the first two skipped a stack shows
// at most 26 callers.
constexpr int kDepth = 28;
// 131072 samples; at 240 bytes each on a 64-bit platform the static array takes 30 MiB.
constexpr int kCapacity = 1 << 17;

struct Sample {
    void* frames[kDepth];
    int depth;
    long long tag;
};

// Fixed storage, so that recording never allocates itself.
Sample g_samples[kCapacity];
int g_count = 0;
// Allocations that came after the array was full: they are counted, but their stacks are not kept.
long long g_dropped = 0;
long long g_tag = 0;
// Set while this thread is recording, so that an allocation made by backtrace itself does not
// recurse into the recorder.
thread_local bool t_inside = false;

// One address as "module+offset", as addr2line reads it for a position-independent binary.
std::uintptr_t Offset(void* address, std::string& module) {
    Dl_info info{};
    // With a module loaded at 0x10000 and a return address of 0x10235 the result is 0x234.
    if (dladdr(address, &info) && info.dli_fname) {
        module = info.dli_fname;
        // The return address points after the call; one byte back lands inside it.
        return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
    }
    // Without a module the raw address is kept, so that the frame still has something to print.
    module = "?";
    return reinterpret_cast<std::uintptr_t>(address);
}

// A demangled name without its template and parameter lists, so that a stack reads in one screen.
std::string Shorten(const std::string& name) {
    // Copies only what lies outside all angle brackets and parentheses, leaving "()" for each
    // outermost list: "ns::Foo<int>::bar(int, char)" becomes "ns::Foo::bar()", and "(anonymous
    // namespace)::f(int)" becomes "()::f()".
    std::string out;
    int angle = 0, paren = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (name.compare(i, 8, "operator") == 0) {
            // Keep an operator's own symbol: "operator()", "operator<", "operator new".
            std::size_t j = i + 8;
            while (j < name.size() && name[j] != '(' && name[j] != '<' ) ++j;
            // An empty pair right after the word belongs to the call operator's name; its
            // parameter list follows in parentheses of its own.
            if (j + 1 < name.size() && name[j] == '(' && name[j + 1] == ')') j += 2;
            if (angle == 0 && paren == 0) out.append(name, i, j - i);
            // The loop's ++i then lands on j, the first character not yet handled.
            i = j - 1;
            continue;
        }
        if (c == '<') ++angle;
        else if (c == '>' && angle > 0) --angle;
        else if (c == '(' ) { if (paren++ == 0 && angle == 0) out += "()"; }
        else if (c == ')' && paren > 0) --paren;
        else if (angle == 0 && paren == 0) out += c;
    }
    return out;
}

// "function @ file:line" for each offset of one module, from one addr2line run; inlined frames
// are joined with " <- ".
std::map<std::uintptr_t, std::string> Symbolise(const std::string& module, const std::vector<std::uintptr_t>& offsets) {
    // Stays empty when the temporary file or the pipe cannot be opened; the dump then prints
    // module and offset instead.
    std::map<std::uintptr_t, std::string> names;
    char list[] = "/tmp/alloc-trace-XXXXXX";
    const int fd = mkstemp(list);
    if (fd < 0) return names;
    FILE* addresses = fdopen(fd, "w");
    for (std::uintptr_t offset : offsets) std::fprintf(addresses, "0x%llx\n", static_cast<unsigned long long>(offset));
    // Closing flushes the buffered addresses to disk, which must happen before addr2line reads the
    // list.
    std::fclose(addresses);
    // -a echoes each address first, so the inlined frames that follow can be told apart.
    const std::string command = "addr2line -a -C -f -i -e '" + module + "' < " + list + " 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        // Large because demangled template names can be very long, and a line split in two would
        // shift the pairing of function and file lines below.
        char buffer[65536];
        std::uintptr_t current = 0;
        std::string function;
        bool haveFunction = false;
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            std::string line(buffer);
            if (!line.empty() && line.back() == '\n') line.pop_back();
            // Output comes as an address line, then pairs of a function line and a file line. An
            // address can only start where no function is waiting for its file.
            if (line.rfind("0x", 0) == 0 && !haveFunction) {
                current = std::strtoull(line.c_str(), nullptr, 16);
                continue;
            }
            if (!haveFunction) {
                function = Shorten(line);
                haveFunction = true;
            } else {
                // A function inlined into another gives two pairs for one address, innermost
                // first: "f @ a.h:3 <- g @ b.cpp:9".
                std::string& text = names[current];
                const std::size_t slash = line.rfind('/');
                text += (text.empty() ? "" : " <- ") + function + " @ " + (slash == std::string::npos ? line : line.substr(slash + 1));
                haveFunction = false;
            }
        }
        pclose(pipe);
    }
    std::remove(list);
    return names;
}

}  // namespace

const char* AllocTracePath() {
    const char* path = std::getenv("OVANI_ALLOC_TRACE");
    // A variable set to an empty string counts as unset.
    return path && *path ? path : nullptr;
}

void AllocTraceTag(long long tag) { g_tag = tag; }

void AllocTraceArm(bool on) {
    if (on) {
        // The first backtrace loads the unwinder, which allocates: do it before arming.
        void* warm[4];
        backtrace(warm, 4);
    }
    g_allocTraceArmed.store(on, std::memory_order_relaxed);
}

void AllocTraceRecord() {
    // Reached when backtrace allocates during a recording on this thread; that allocation is
    // neither stored nor counted as dropped.
    if (t_inside) return;
    t_inside = true;
    if (g_count < kCapacity) {
        Sample& s = g_samples[g_count++];
        s.depth = backtrace(s.frames, kDepth);
        s.tag = g_tag;
    } else {
        ++g_dropped;
    }
    t_inside = false;
}

void AllocTraceDump(const char* path) {
    // The maps and strings below allocate too; disarming first keeps them out of the samples being
    // read.
    const bool was = g_allocTraceArmed.exchange(false);
    struct Group {
        long long count = 0;
        long long firstTag = 0, lastTag = 0;
        const Sample* sample = nullptr;
    };
    // Skip the recorder and operator new themselves (the first two frames).
    std::map<std::vector<void*>, Group> groups;
    for (int i = 0; i < g_count; ++i) {
        const Sample& s = g_samples[i];
        // The min keeps the range valid for a stack of fewer than two frames, which gives an empty
        // key.
        std::vector<void*> key(s.frames + std::min(2, s.depth), s.frames + s.depth);
        Group& g = groups[key];
        if (g.count == 0) g.firstTag = s.tag, g.sample = &s;
        ++g.count;
        g.lastTag = s.tag;
    }
    // Sorts pointers rather than copies of the stacks; they stay valid because map entries do not
    // move and groups no longer changes.
    std::vector<const std::pair<const std::vector<void*>, Group>*> order;
    for (const auto& entry : groups) order.push_back(&entry);
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->second.count > b->second.count; });
    // Symbolise every address once, a module at a time.
    std::map<std::string, std::vector<std::uintptr_t>> byModule;
    std::map<void*, std::pair<std::string, std::uintptr_t>> where;
    for (const auto* entry : order)
        for (void* frame : entry->first)
            if (!where.count(frame)) {
                std::string module;
                const std::uintptr_t offset = Offset(frame, module);
                where[frame] = {module, offset};
                // Runs only for an address not seen before, so a frame shared by many stacks is
                // looked up once.
                byModule[module].push_back(offset);
            }
    std::map<std::string, std::map<std::uintptr_t, std::string>> names;
    for (const auto& [module, offsets] : byModule) names[module] = Symbolise(module, offsets);
    FILE* out = std::fopen(path, "w");
    if (!out) return;
    std::fprintf(out, "%d allocations recorded (%lld dropped), %zu stacks\n", g_count, g_dropped, order.size());
    for (const auto* entry : order) {
        std::fprintf(out, "\n== %lld allocations, tags %lld..%lld\n", entry->second.count, entry->second.firstTag,
                     entry->second.lastTag);
        for (void* frame : entry->first) {
            const auto& [module, offset] = where[frame];
            const auto found = names[module].find(offset);
            if (found != names[module].end()) std::fprintf(out, "  %s\n", found->second.c_str());
            else std::fprintf(out, "  %s+0x%llx\n", module.c_str(), static_cast<unsigned long long>(offset));
        }
    }
    std::fclose(out);
    // The old samples need no clearing, since recording starts again at index 0 and reads stop at
    // the count.
    g_count = 0;
    g_dropped = 0;
    g_allocTraceArmed.store(was);
}

}  // namespace bench
