#pragma once
// The argument, format and range errors that the game code catches by kind, with .NET's meaning:
// a text that does not parse is a FormatException, a value outside a type's range an
// OverflowException, a bad argument an ArgumentException.
#include <stdexcept>
#include <string>

namespace Engine {

class ArgumentException : public std::invalid_argument {
public:
    explicit ArgumentException(const std::string& what) : std::invalid_argument(what) {}
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(const std::string& what) : ArgumentException(what) {}
};

class FormatException : public std::runtime_error {
public:
    explicit FormatException(const std::string& what) : std::runtime_error(what) {}
};

class OverflowException : public std::runtime_error {
public:
    explicit OverflowException(const std::string& what) : std::runtime_error(what) {}
};

class KeyNotFoundException : public std::out_of_range {
public:
    explicit KeyNotFoundException(const std::string& what) : std::out_of_range(what) {}
};

class InvalidOperationException : public std::logic_error {
public:
    explicit InvalidOperationException(const std::string& what) : std::logic_error(what) {}
};

}  // namespace Engine
