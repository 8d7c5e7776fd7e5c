#pragma once
// The keyed state machine the battle code embeds in its objects: states keyed by an enumeration
// value, each with enter, update, late-update and exit actions, and a current state whose actions
// the owner pumps from its own per-frame steps. Actions may call SetState themselves; the call
// runs nested inside the action.
//
// Errors are the dictionary's: adding a key twice throws std::invalid_argument, switching to a key
// that was never added throws std::out_of_range. A failed switch changes nothing: the key is
// looked up before the current state is left.
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/RecycledFrames.h"

namespace Framework::Utility {

namespace detail {
template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_enum_v<K>) {
        return std::to_string(static_cast<long long>(key));
    } else if constexpr (requires(std::ostream& os) { os << key; }) {
        std::ostringstream os;
        os << key;
        return os.str();
    } else {
        return "?";
    }
}
}  // namespace detail

template <class T>
class StateMachine {
public:
    using Action = std::function<void()>;
    using UpdateAction = std::function<void(float deltaTime)>;

    StateMachine() = default;

    // Null actions do nothing.
    void Add(T key, Action enterAct, UpdateAction updateAct, Action lateUpdateAct, Action exitAct) {
        if (Find(key)) {
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        detail::KeyText(key));
        }
        if (mBlockUsed == mBlockSize) NewBlock(mBlockSize == 0 ? kFirstBlock : mBlockSize * 2);
        State& state = mBlock[mBlockUsed];
        state.mKey = key;
        state.mEnterAct = enterAct ? std::move(enterAct) : Action([] {});
        state.mUpdateAct = updateAct ? std::move(updateAct) : UpdateAction([](float) {});
        state.mLateUpdateAct = lateUpdateAct ? std::move(lateUpdateAct) : Action([] {});
        state.mExitAct = exitAct ? std::move(exitAct) : Action([] {});
        mStateTable.push_back(std::shared_ptr<State>(mBlock, &state));
        ++mBlockUsed;
    }

    // Room for the next `count` states in one block of that size, for an owner that knows its
    // table: a machine of a few states then takes a block the size of its table instead of one
    // of room for kFirstBlock.
    void Reserve(size_t count) {
        if (mBlockSize - mBlockUsed < count) NewBlock(count);
    }

    // The current state becomes the previous one and is exited, then the new one is entered.
    // Setting the current key again is a full transition (exit, then enter).
    void SetState(T key) {
        const std::shared_ptr<State>* found = Find(key);
        if (!found) {
            throw std::out_of_range("The given key '" + detail::KeyText(key) + "' was not present in the dictionary.");
        }
        std::shared_ptr<State> next = *found;
        mBeforeState = mCurrentState;
        if (mCurrentState) {
            std::shared_ptr<State> leaving = mCurrentState;
            leaving->mExitAct();
        }
        mCurrentState = next;
        next->mEnterAct();
    }

    void Update(float deltaTime) {
        if (std::shared_ptr<State> state = mCurrentState) state->mUpdateAct(deltaTime);
    }

    void LateUpdate() {
        if (std::shared_ptr<State> state = mCurrentState) state->mLateUpdateAct();
    }

    // Empties the table and forgets the current state without running its exit action; the
    // previous state stays.
    void Clear() {
        mStateTable.clear();
        mCurrentState.reset();
        mBlock.reset();
        mBlockUsed = mBlockSize = 0;
    }

    // The key, or the key type's default value when there is none.
    T GetCurrentState() const { return mCurrentState ? mCurrentState->mKey : T{}; }
    T GetBeforeState() const { return mBeforeState ? mBeforeState->mKey : T{}; }

private:
    struct State {
        T mKey{};
        Action mEnterAct;
        UpdateAction mUpdateAct;
        Action mLateUpdateAct;
        Action mExitAct;
    };
    // A machine has a few dozen states at most, looked up as it switches: a scan of the keys in
    // the order they were added.
    const std::shared_ptr<State>* Find(const T& key) const {
        for (const std::shared_ptr<State>& state : mStateTable) {
            if (state->mKey == key) return &state;
        }
        return nullptr;
    }

    void NewBlock(size_t size) {
        mBlock = std::allocate_shared<State[]>(Engine::RecycledFrames::Allocator<State>{}, size);
        mBlockSize = size;
        mBlockUsed = 0;
        mStateTable.reserve(mStateTable.size() + size);
    }

    // The states live in blocks that never move (each handle shares its block), so a state whose
    // action is running stays whole while the table grows or is cleared. A machine is made for each
    // pooled object, so its whole table costs two blocks instead of two for each state, and those
    // are kept for reuse, as the objects' own memory is.
    static constexpr size_t kFirstBlock = 32;
    Engine::RecycledFrames::Vector<std::shared_ptr<State>> mStateTable;  // in the order of Add
    std::shared_ptr<State[]> mBlock;
    size_t mBlockUsed = 0;
    size_t mBlockSize = 0;
    // Shared with the table, so that the previous state stays readable after Clear.
    std::shared_ptr<State> mCurrentState;
    std::shared_ptr<State> mBeforeState;
};

// A plain two-field record.
template <class T, class U>
struct Pair {
    Pair() = default;
    Pair(T first, U second) : First(std::move(first)), Second(std::move(second)) {}
    T First{};
    U Second{};
};

// A dictionary kept together with parallel lists of its keys and values; the lists are the stored
// form, from which Rebuild fills the dictionary after loading.
template <class TKey, class TValue>
class Map {
public:
    std::vector<TKey>& KeysList() { return keysList; }
    std::vector<TValue>& ValuesList() { return valuesList; }
    std::unordered_map<TKey, TValue>& DictionaryData() { return dictionaryData; }
    void SetKeysList(std::vector<TKey> keys) { keysList = std::move(keys); }
    void SetValuesList(std::vector<TValue> values) { valuesList = std::move(values); }
    void SetDictionaryData(std::unordered_map<TKey, TValue> data) { dictionaryData = std::move(data); }

    // Adds the stored pairs in order; the first duplicate key or missing value ends it, and the
    // pairs added before stay.
    void Rebuild() {
        for (size_t i = 0; i < keysList.size(); ++i) {
            if (i >= valuesList.size()) return;
            if (!dictionaryData.emplace(keysList[i], valuesList[i]).second) return;
        }
    }

    void Enable() {}

    // A duplicate key throws std::invalid_argument before the lists change.
    void Add(const TKey& key, const TValue& data) {
        if (!dictionaryData.emplace(key, data).second) {
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        detail::KeyText(key));
        }
        keysList.push_back(key);
        valuesList.push_back(data);
    }

    // A key that is not there throws std::out_of_range and changes nothing.
    void Remove(const TKey& key) {
        if (dictionaryData.find(key) == dictionaryData.end()) {
            throw std::out_of_range("The given key '" + detail::KeyText(key) + "' was not present in the dictionary.");
        }
        for (size_t i = 0; i < keysList.size(); ++i) {
            if (keysList[i] == key) {
                keysList.erase(keysList.begin() + static_cast<std::ptrdiff_t>(i));
                if (i < valuesList.size()) valuesList.erase(valuesList.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        dictionaryData.erase(key);
    }

    bool ContainsKey(const TKey& key) const { return dictionaryData.find(key) != dictionaryData.end(); }
    bool ContainsValue(const TValue& data) const {
        for (const auto& entry : dictionaryData) {
            if (entry.second == data) return true;
        }
        return false;
    }

    void Clear() {
        dictionaryData.clear();
        keysList.clear();
        valuesList.clear();
    }

private:
    std::vector<TKey> keysList;
    std::vector<TValue> valuesList;
    std::unordered_map<TKey, TValue> dictionaryData;
};

}  // namespace Framework::Utility
