#pragma once
// The required-component declaration of a component class: a class that needs others on its
// object says so by deriving from RequiresComponents and listing its declarations, each naming
// the required types in order. Only a declaration's first type matters to the object helpers.
#include <vector>

namespace Framework {

class RequireComponentDeclaration {
public:
    // True when a component of type T may stand for this declaration's first type (T is it or
    // derives from it).
    template <class T>
    bool FirstAccepts() const {
        return accepts_ && accepts_(&Thrower<T>);
    }

    template <class First, class... Rest>
    static RequireComponentDeclaration Of() {
        RequireComponentDeclaration d;
        d.accepts_ = &CatchAs<First>;
        return d;
    }

private:
    // A type-erased "is T derived from First": a T* thrown is caught as First* exactly when
    // First is T or an unambiguous public base of it.
    using ThrowerFn = void (*)();
    template <class T>
    static void Thrower() {
        throw static_cast<T*>(nullptr);
    }
    template <class First>
    static bool CatchAs(ThrowerFn thrower) {
        try {
            thrower();
        } catch (First*) {
            return true;
        } catch (...) {
        }
        return false;
    }
    bool (*accepts_)(ThrowerFn) = nullptr;
};

class RequiresComponents {
public:
    virtual ~RequiresComponents() = default;
    virtual std::vector<RequireComponentDeclaration> RequiredComponentDeclarations() const = 0;
};

}  // namespace Framework
