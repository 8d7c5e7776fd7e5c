#pragma once
// Engine::SmallFunction<R(Args...)>: a copyable callable wrapper, as std::function, whose buffer
// holds any callable of up to kInline bytes (a lambda holding a shared pointer and an index, a
// string, or a whole std::function) and a larger one on a recycled block. A task's completion
// hooks are made and dropped every frame of a battle; std::function keeps only trivially
// copyable callables of two words in place and puts every other one on the heap.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/RecycledFrames.h"

namespace Engine {

template <class Sig>
class SmallFunction;

template <class R, class... Args>
class SmallFunction<R(Args...)> {
public:
    static constexpr std::size_t kInline = 6 * sizeof(void*);

    SmallFunction() noexcept = default;
    SmallFunction(std::nullptr_t) noexcept {}

    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, SmallFunction> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                 std::is_copy_constructible_v<std::decay_t<F>> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    SmallFunction(F&& f) {
        using Fn = std::decay_t<F>;
        // An empty function pointer or std::function makes an empty wrapper, as std::function.
        if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn>) {
            if (f == nullptr) return;
        } else if constexpr (std::is_same_v<Fn, std::function<R(Args...)>>) {
            if (!f) return;
        }
        Emplace<Fn>(std::forward<F>(f));
    }

    SmallFunction(const SmallFunction& other) {
        if (other.ops_) {
            other.ops_->copy(other.Target(), *this);
            ops_ = other.ops_;
        }
    }
    SmallFunction(SmallFunction&& other) noexcept { MoveFrom(other); }
    SmallFunction& operator=(const SmallFunction& other) {
        if (this != &other) {
            SmallFunction copy(other);
            Reset();
            MoveFrom(copy);
        }
        return *this;
    }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    SmallFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~SmallFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->invoke(Target(), std::forward<Args>(args)...);
    }

    // True when the callable sits in the wrapper itself (tests).
    bool IsInline() const noexcept { return ops_ && ops_->isInline; }

private:
    struct Ops {
        R (*invoke)(void* target, Args&&... args);
        // Copies the callable at `from` into the empty wrapper `to` (ops not yet set).
        void (*copy)(void* from, SmallFunction& to);
        // Moves the callable of `from` into the empty `to`; `from` is left empty of storage.
        void (*move)(SmallFunction& from, SmallFunction& to) noexcept;
        void (*destroy)(SmallFunction& self) noexcept;
        bool isInline;
    };

    template <class Fn>
    static constexpr bool kFits = sizeof(Fn) <= kInline && alignof(Fn) <= alignof(std::max_align_t) &&
                                  std::is_nothrow_move_constructible_v<Fn>;

    template <class Fn>
    struct InlineOps {
        static R Invoke(void* target, Args&&... args) {
            return std::invoke(*static_cast<Fn*>(target), std::forward<Args>(args)...);
        }
        static void Copy(void* from, SmallFunction& to) { ::new (static_cast<void*>(to.buffer_)) Fn(*static_cast<const Fn*>(from)); }
        static void Move(SmallFunction& from, SmallFunction& to) noexcept {
            Fn* source = std::launder(reinterpret_cast<Fn*>(from.buffer_));
            ::new (static_cast<void*>(to.buffer_)) Fn(std::move(*source));
            source->~Fn();
        }
        static void Destroy(SmallFunction& self) noexcept { std::launder(reinterpret_cast<Fn*>(self.buffer_))->~Fn(); }
        static constexpr Ops kOps{&Invoke, &Copy, &Move, &Destroy, true};
    };

    template <class Fn>
    struct BlockOps {
        static R Invoke(void* target, Args&&... args) {
            return std::invoke(*static_cast<Fn*>(target), std::forward<Args>(args)...);
        }
        static void Copy(void* from, SmallFunction& to) { to.block_ = New(*static_cast<const Fn*>(from)); }
        static void Move(SmallFunction& from, SmallFunction& to) noexcept { to.block_ = std::exchange(from.block_, nullptr); }
        static void Destroy(SmallFunction& self) noexcept {
            Fn* fn = static_cast<Fn*>(std::exchange(self.block_, nullptr));
            fn->~Fn();
            RecycledFrames::Release(fn, sizeof(Fn));
        }
        template <class G>
        static Fn* New(G&& g) {
            void* block = RecycledFrames::Allocate(sizeof(Fn));
            try {
                return ::new (block) Fn(std::forward<G>(g));
            } catch (...) {
                RecycledFrames::Release(block, sizeof(Fn));
                throw;
            }
        }
        static constexpr Ops kOps{&Invoke, &Copy, &Move, &Destroy, false};
    };

    template <class Fn, class F>
    void Emplace(F&& f) {
        if constexpr (kFits<Fn>) {
            ::new (static_cast<void*>(buffer_)) Fn(std::forward<F>(f));
            ops_ = &InlineOps<Fn>::kOps;
        } else {
            static_assert(alignof(Fn) <= alignof(std::max_align_t), "a callable aligned beyond the heap's alignment");
            block_ = BlockOps<Fn>::New(std::forward<F>(f));
            ops_ = &BlockOps<Fn>::kOps;
        }
    }

    void* Target() const noexcept {
        return ops_->isInline ? const_cast<void*>(static_cast<const void*>(buffer_)) : block_;
    }
    void MoveFrom(SmallFunction& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(other, *this);
        ops_ = std::exchange(other.ops_, nullptr);
    }
    void Reset() noexcept {
        if (!ops_) return;
        const Ops* ops = std::exchange(ops_, nullptr);
        ops->destroy(*this);
    }

    const Ops* ops_ = nullptr;
    union {
        alignas(std::max_align_t) unsigned char buffer_[kInline];
        void* block_;
    };
};

}  // namespace Engine
