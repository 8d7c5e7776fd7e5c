#pragma once
// Errors of the serialization layer. Every failure of a read, a write or a lookup is one of
// these, so a caller that loads outside data catches MessagePackError and rejects the input.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Ovani::MessagePack {

class MessagePackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An item of a form the read does not accept: "code is invalid. code:{0} format:{1}".
class InvalidCodeError : public MessagePackError {
public:
    InvalidCodeError(uint8_t code);
    uint8_t code() const { return code_; }

private:
    uint8_t code_;
};

// A value too large for the type it is read into.
class OverflowError : public MessagePackError {
public:
    OverflowError();
};

// The input ends before the item does, or a count read from the input cannot fit in what is left.
class TruncatedDataError : public MessagePackError {
public:
    using MessagePackError::MessagePackError;
};

// Input that is well-formed item by item but unusable: nesting too deep, an unsupported
// extension, a malformed older stored form.
class InvalidDataError : public MessagePackError {
public:
    using MessagePackError::MessagePackError;
};

// A nil where a value must be present: a dictionary key. "Value cannot be null. (Parameter '<name>')".
class ArgumentNullError : public InvalidDataError {
public:
    explicit ArgumentNullError(std::string_view parameter);
};

// No formatter for a type in the resolver used: "<type> is not registered in this resolver. resolver:<name>".
class FormatterNotRegisteredError : public MessagePackError {
public:
    FormatterNotRegisteredError(std::string_view typeName, std::string_view resolverName);
};

// A formatter handed out for a type it does not serve.
class InvalidCastError : public MessagePackError {
public:
    using MessagePackError::MessagePackError;
};

// A value that cannot be written or read into the asked type (argument errors, unsupported types).
class InvalidOperationError : public MessagePackError {
public:
    using MessagePackError::MessagePackError;
};

// The MessagePack name of the format whose first byte is `code` ("positive fixint", "str 8", ...).
std::string_view FormatName(uint8_t code);

// Nesting limit of every read that descends into arrays, maps and records.
inline constexpr int kMaxDepth = 100;

}  // namespace Ovani::MessagePack
