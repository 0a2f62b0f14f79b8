/*
 * Implements the constructors and fatal-exit reporting of the library's exception hierarchy. Each
 * constraint subclass only passes its message up and overrides FatalLine. FatalStatus comes from
 * the base or from the subclass's kStatus.
 */
#include "ArgloomExceptions.h"

#include <cstdlib>

namespace Argl {

ArgloomException::ArgloomException(const std::string& message) : message(message) {}

ArgloomConstraintException::ArgloomConstraintException(const std::string& message)
    : ArgloomException(message) {}

std::string ArgloomConstraintException::FatalLine() const {
    return "Fatal error: " + What();
}

int ArgloomConstraintException::FatalStatus() const {
    return EXIT_FAILURE;
}

ArgloomConstraintTypeMissmatch::ArgloomConstraintTypeMissmatch(const std::string& message)
    : ArgloomConstraintException(message) {}

ArgloomConstraintMissingValue::ArgloomConstraintMissingValue(const std::string& message)
    : ArgloomConstraintException(message) {}

std::string ArgloomConstraintTypeMissmatch::FatalLine() const {
    // With the message abc this gives: Fatal error: Command-line parameter value-type mismatch at
    // "abc"!
    return "Fatal error: Command-line parameter value-type mismatch at \"" + What() + "\"!";
}

std::string ArgloomConstraintMissingValue::FatalLine() const {
    return "Fatal error: Missing required command-line parameter \"" + What() + "\"!";
}

}  // namespace Argl
