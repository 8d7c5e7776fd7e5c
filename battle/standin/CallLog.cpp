/*
 * Each line's characters are copied into blocks from recycled storage and the log keeps only views
 * of those copies, so a caller's string may die once the call returns. Adding and replacing both
 * get their space from Room, either in the block being written or in a block made for one long
 * line. Copying a log writes its text again into blocks of the copy's own, while moving one hands
 * over blocks and views together.
 */
#include "battle/standin/CallLog.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <utility>

namespace Ovani::Battle {

void PrintTo(const CallLine& line, std::ostream* os) { *os << '"' << static_cast<std::string_view>(line) << '"'; }

CallLog::CallLog(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) push_back(line);
}

CallLog::CallLog(const CallLog& other) {
    for (std::string_view line : other.lines_) push_back(line);
}

CallLog& CallLog::operator=(const CallLog& other) {
    if (this == &other) return *this;
    clear();
    for (std::string_view line : other.lines_) push_back(line);
    return *this;
}

// The views stay good because the blocks change owner without moving. The source's next_ has to
// become null, since clear() takes a non-null next_ as proof that blocks_ has a last block.
CallLog::CallLog(CallLog&& other) noexcept
    : lines_(std::move(other.lines_)),
      blocks_(std::move(other.blocks_)),
      next_(std::exchange(other.next_, nullptr)),
      left_(std::exchange(other.left_, 0)) {
    other.lines_.clear();
    other.blocks_.clear();
}

CallLog& CallLog::operator=(CallLog&& other) noexcept {
    if (this == &other) return *this;
    lines_ = std::move(other.lines_);
    blocks_ = std::move(other.blocks_);
    next_ = std::exchange(other.next_, nullptr);
    left_ = std::exchange(other.left_, 0);
    other.lines_.clear();
    other.blocks_.clear();
    return *this;
}

CallLog::Block CallLog::NewBlock(size_t n) {
    return Block(static_cast<char*>(Engine::RecycledFrames::Allocate(n)), BlockRelease{n});
}

char* CallLog::Room(size_t n) {
    if (n > kBlock / 4) {
        // A long line has a block of its own; the block being written stays current.
        blocks_.insert(blocks_.begin(), NewBlock(n));
        return blocks_.front().get();
    }
    // The rest of the old block is given up: with 100 characters left, a line of 300 starts a new
    // block of 16384 and leaves 16084.
    if (n > left_) {
        blocks_.push_back(NewBlock(kBlock));
        next_ = blocks_.back().get();
        left_ = kBlock;
    }
    char* at = next_;
    next_ += n;
    left_ -= n;
    return at;
}

void CallLog::push_back(std::string_view line) {
    // The lines' list grows from room for a battle's first calls, not one at a time.
    if (lines_.capacity() == 0) lines_.reserve(256);
    char* at = line.empty() ? nullptr : Room(line.size());
    if (at) std::memcpy(at, line.data(), line.size());
    lines_.emplace_back(std::string_view(at ? at : "", line.size()));
}

// The old text is not overwritten but stays in its block until clear(), so the new text may itself
// be a view of the last line.
void CallLog::ReplaceLast(std::string_view line) {
    char* at = line.empty() ? nullptr : Room(line.size());
    if (at) std::memcpy(at, line.data(), line.size());
    lines_.back() = CallLine(std::string_view(at ? at : "", line.size()));
}

void CallLog::clear() {
    lines_.clear();
    // Keep the full-size block being written (long lines' blocks sit before it).
    if (next_) {
        // Moved out first so that clearing the list does not release it. Its space is written
        // again from the start, so views taken before clear() must not be read afterwards.
        Block kept = std::move(blocks_.back());
        blocks_.clear();
        next_ = kept.get();
        left_ = kBlock;
        blocks_.push_back(std::move(kept));
    } else {
        blocks_.clear();
        next_ = nullptr;
        left_ = 0;
    }
}

bool operator==(const CallLog& a, const CallLog& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

bool operator==(const CallLog& a, const std::vector<std::string>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](std::string_view x, const std::string& y) { return x == y; });
}

}  // namespace Ovani::Battle
