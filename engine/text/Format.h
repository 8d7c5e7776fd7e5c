#pragma once
// Composite formatting as the game's texts are written: "{0}", "{0,-10}", "{0:D4}", "{0:#,0}",
// "{0:0.#}", "{1:F2}", "{0:hh\\:mm}", "{{" and "}}". Locale-free (the invariant culture): '.'
// decimal point, ',' group separator. A float or double without a format prints the shortest
// text that reads back to the same value. Numbers round half away from zero on their exact value.
// Bad patterns and missing arguments throw FormatException.
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/text/DateTime.h"

namespace Engine {

// Numbers with a .NET format string: standard ("D4", "F2", "N0", "G", "E3", "P1", "X8", "R",
// "C") or custom ("#,0", "0.#", "00.00", "0%", "#,##0;(#,##0);zero"). Empty means the default.
namespace detail {
std::string FormatSigned(int64_t value, int bytes, std::string_view format);
std::string FormatUnsigned(uint64_t value, std::string_view format);
}  // namespace detail
// Integers of any width ("X" shows the bits of the value's own width).
template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
std::string ToString(T value, std::string_view format = {}) {
    if constexpr (std::is_signed_v<T>) {
        return detail::FormatSigned(static_cast<int64_t>(value), static_cast<int>(sizeof(T)), format);
    } else {
        return detail::FormatUnsigned(static_cast<uint64_t>(value), format);
    }
}
std::string ToString(double value, std::string_view format = {});
std::string ToString(float value, std::string_view format = {});
// "True" / "False", as the game's runtime prints them.
std::string ToString(bool value);

// One argument of a composite format, converted from what the caller passes.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Double, Float, Bool, Text, Custom, Null };

    FormatArg(bool v) : kind_(Kind::Bool), i_(v ? 1 : 0) {}  // NOLINT: implicit by design
    FormatArg(char v) : kind_(Kind::Text), text_(1, v) {}    // NOLINT
    template <std::signed_integral T>
        requires(!std::same_as<T, char> && !std::same_as<T, bool>)
    FormatArg(T v) : kind_(Kind::Signed), i_(static_cast<int64_t>(v)), bytes_(sizeof(T)) {}  // NOLINT
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T v) : kind_(Kind::Unsigned), u_(static_cast<uint64_t>(v)), bytes_(sizeof(T)) {}  // NOLINT
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}  // NOLINT
    FormatArg(float v) : kind_(Kind::Float), d_(v) {}    // NOLINT
    FormatArg(const char* v) : kind_(v ? Kind::Text : Kind::Null), text_(v ? v : "") {}  // NOLINT
    FormatArg(std::string v) : kind_(Kind::Text), text_(std::move(v)) {}                  // NOLINT
    FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}                        // NOLINT
    FormatArg(std::nullptr_t) : kind_(Kind::Null) {}                                       // NOLINT
    FormatArg(std::nullopt_t) : kind_(Kind::Null) {}                                       // NOLINT
    template <class T>
    FormatArg(const std::optional<T>& v) : FormatArg(v ? FormatArg(*v) : FormatArg(nullptr)) {}  // NOLINT
    // Values that format themselves with a pattern (dates, spans, vectors ...).
    template <class T>
        requires requires(const T& t, std::string_view f) {
            { t.ToString(f) } -> std::convertible_to<std::string>;
            { t.ToString() } -> std::convertible_to<std::string>;
        }
    FormatArg(const T& v)  // NOLINT
        : kind_(Kind::Custom), custom_([v](std::string_view f) { return f.empty() ? v.ToString() : v.ToString(f); }) {}
    // Values that only print themselves.
    template <class T>
        requires(requires(const T& t) {
            { t.ToString() } -> std::convertible_to<std::string>;
        } && !requires(const T& t, std::string_view f) { t.ToString(f); })
    FormatArg(const T& v) : kind_(Kind::Text), text_(v.ToString()) {}  // NOLINT
    // Enumerations print their name when a ToString(E) is declared for them, else their number.
    template <class E>
        requires std::is_enum_v<E>
    FormatArg(E v) {  // NOLINT
        if constexpr (requires { { ToString(v) } -> std::convertible_to<std::string>; }) {
            kind_ = Kind::Text;
            text_ = ToString(v);
        } else if constexpr (std::is_signed_v<std::underlying_type_t<E>>) {
            kind_ = Kind::Signed;
            i_ = static_cast<int64_t>(v);
            bytes_ = sizeof(E);
        } else {
            kind_ = Kind::Unsigned;
            u_ = static_cast<uint64_t>(v);
            bytes_ = sizeof(E);
        }
    }

    // The argument's text under a format string (empty: its default text).
    std::string Render(std::string_view format) const;
    Kind kind() const { return kind_; }

private:
    Kind kind_ = Kind::Null;
    union {
        int64_t i_ = 0;
        uint64_t u_;
        double d_;
    };
    int bytes_ = 8;
    std::string text_;
    std::function<std::string(std::string_view)> custom_;
};

std::string FormatList(std::string_view format, const std::vector<FormatArg>& args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    return FormatList(format, std::vector<FormatArg>{FormatArg(args)...});
}

}  // namespace Engine
