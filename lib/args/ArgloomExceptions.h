#pragma once

#include <exception>
#include <string>

namespace Argl {

// The library's failures carry only their class and a message; handlers tell them
// apart by class. The standard what() is deliberately left alone.
class ArgloomException : public std::exception {
public:
    ArgloomException() = default;
    explicit ArgloomException(const std::string& message);
    ArgloomException(const ArgloomException& other) = default;
    ArgloomException& operator=(const ArgloomException& other) = default;
    ~ArgloomException() override = default;

    const std::string& What() const noexcept { return message; }

private:
    std::string message;
};

class ArgloomInvalidKeyException : public ArgloomException {
public:
    ArgloomInvalidKeyException() = default;
    ArgloomInvalidKeyException(const ArgloomInvalidKeyException& other) = default;
    ArgloomInvalidKeyException& operator=(const ArgloomInvalidKeyException& other) = default;
};

class ArgloomValueNotConvertibleException : public ArgloomException {
public:
    ArgloomValueNotConvertibleException() = default;
    ArgloomValueNotConvertibleException(const ArgloomValueNotConvertibleException& other) = default;
    ArgloomValueNotConvertibleException& operator=(
        const ArgloomValueNotConvertibleException& other) = default;
};

class ArgloomConstraintException : public ArgloomException {
public:
    explicit ArgloomConstraintException(const std::string& message);
    ArgloomConstraintException(const ArgloomConstraintException& other) = default;
    ArgloomConstraintException& operator=(const ArgloomConstraintException& other) = default;

    // The line a process ends with on this failure (without its line feed) and its exit
    // status, for the parser's crash-on-fail and for callers that end the run themselves.
    // The parser throws only the two failures below, which say their own; a failure of this
    // class alone (a caller's) ends with "Fatal error: " and its message, and EXIT_FAILURE.
    virtual std::string FatalLine() const;
    virtual int FatalStatus() const;
};

// Message: the value text that does not fit (one value, or the first two joined by a blank).
class ArgloomConstraintTypeMissmatch : public ArgloomConstraintException {
public:
    explicit ArgloomConstraintTypeMissmatch(const std::string& message);
    ArgloomConstraintTypeMissmatch(const ArgloomConstraintTypeMissmatch& other) = default;
    ArgloomConstraintTypeMissmatch& operator=(const ArgloomConstraintTypeMissmatch& other) =
        default;

    // 15 as the shell sees it.
    static constexpr int kStatus = -1009;
    std::string FatalLine() const override;
    int FatalStatus() const override { return kStatus; }
};

// Message: the missing key, leading "--" included.
class ArgloomConstraintMissingValue : public ArgloomConstraintException {
public:
    explicit ArgloomConstraintMissingValue(const std::string& message);
    ArgloomConstraintMissingValue(const ArgloomConstraintMissingValue& other) = default;
    ArgloomConstraintMissingValue& operator=(const ArgloomConstraintMissingValue& other) = default;

    // 14 as the shell sees it.
    static constexpr int kStatus = -1010;
    std::string FatalLine() const override;
    int FatalStatus() const override { return kStatus; }
};

}  // namespace Argl
