#pragma once
// A recorder's log of the calls it was given, one line each ("Name(args)"), in order. The lines'
// text is written into large blocks that never move, so a line costs no allocation of its own and
// a whole battle's log takes a block now and then; a formatted line is written through a kept
// buffer. A line reads as a string view, compares with strings and literals, and converts to a
// std::string where a reader wants one; the log compares with and converts to a vector of strings.
#include <fmt/format.h>

#include <cstddef>
#include <iosfwd>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/RecycledFrames.h"

namespace Ovani::Battle {

class CallLine : public std::string_view {
public:
    constexpr CallLine() = default;
    constexpr CallLine(std::string_view text) : std::string_view(text) {}
    constexpr CallLine(const char* text) : std::string_view(text) {}
    operator std::string() const { return std::string(data(), size()); }
    std::string str() const { return std::string(data(), size()); }
    friend void PrintTo(const CallLine& line, std::ostream* os);
};

class CallLog {
public:
    using value_type = CallLine;
    using const_iterator = Engine::RecycledFrames::Vector<CallLine>::const_iterator;
    using iterator = const_iterator;
    using const_reverse_iterator = Engine::RecycledFrames::Vector<CallLine>::const_reverse_iterator;
    using reverse_iterator = const_reverse_iterator;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = const CallLine&;
    using const_reference = const CallLine&;

    CallLog() = default;
    CallLog(std::initializer_list<std::string_view> lines);
    CallLog(const CallLog& other);
    CallLog& operator=(const CallLog& other);
    // The moved-from log is left empty, writing into no block of the log it moved to.
    CallLog(CallLog&& other) noexcept;
    CallLog& operator=(CallLog&& other) noexcept;

    // Copies the line's text in.
    void push_back(std::string_view line);
    void emplace_back(std::string_view line) { push_back(line); }
    // A line formatted in place, with no string of its own.
    template <class... Args>
    void Append(fmt::format_string<Args...> format, Args&&... args) {
        scratch_.clear();
        fmt::format_to(std::back_inserter(scratch_), format, std::forward<Args>(args)...);
        push_back(std::string_view(scratch_.data(), scratch_.size()));
    }
    // The last line's text replaced (the last line must exist).
    void ReplaceLast(std::string_view line);
    // Forgets the lines; the first block is kept for the next ones.
    void clear();

    size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    const CallLine& operator[](size_t i) const { return lines_[i]; }
    const CallLine& at(size_t i) const { return lines_.at(i); }
    const CallLine& front() const { return lines_.front(); }
    const CallLine& back() const { return lines_.back(); }
    const_iterator begin() const { return lines_.begin(); }
    const_iterator end() const { return lines_.end(); }
    const_iterator cbegin() const { return lines_.begin(); }
    const_iterator cend() const { return lines_.end(); }
    const_reverse_iterator rbegin() const { return lines_.rbegin(); }
    const_reverse_iterator rend() const { return lines_.rend(); }

    std::vector<std::string> strings() const { return std::vector<std::string>(lines_.begin(), lines_.end()); }
    operator std::vector<std::string>() const { return strings(); }

    friend bool operator==(const CallLog& a, const CallLog& b);
    friend bool operator==(const CallLog& a, const std::vector<std::string>& b);

private:
    static constexpr size_t kBlock = 16 * 1024;
    // Room for `n` characters that stays where it is.
    char* Room(size_t n);

    // The lines and their blocks are on recycled storage: each battle's recorders are made anew,
    // and their first lines go into what the last battle's recorders gave back.
    struct BlockRelease {
        size_t size = 0;
        void operator()(char* block) const noexcept { Engine::RecycledFrames::Release(block, size); }
    };
    using Block = std::unique_ptr<char[], BlockRelease>;
    static Block NewBlock(size_t n);

    Engine::RecycledFrames::Vector<CallLine> lines_;
    Engine::RecycledFrames::Vector<Block> blocks_;  // the last full-size block is written into
    char* next_ = nullptr;
    size_t left_ = 0;
    fmt::basic_memory_buffer<char, 256> scratch_;
};

}  // namespace Ovani::Battle
