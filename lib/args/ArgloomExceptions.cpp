#include "ArgloomExceptions.h"

namespace Argl {

ArgloomException::ArgloomException(const std::string& message) : message(message) {}

ArgloomConstraintException::ArgloomConstraintException(const std::string& message)
    : ArgloomException(message) {}

ArgloomConstraintTypeMissmatch::ArgloomConstraintTypeMissmatch(const std::string& message)
    : ArgloomConstraintException(message) {}

ArgloomConstraintMissingValue::ArgloomConstraintMissingValue(const std::string& message)
    : ArgloomConstraintException(message) {}

}  // namespace Argl
