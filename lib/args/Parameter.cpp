/*
 * Builds parameters that each own one heap value and delete it when destroyed.
 */
#include "Parameter.h"

#include <stdexcept>

namespace Argl {

namespace {

Value* CopyOf(const Value* value) {
    if (value == nullptr) {
        throw std::invalid_argument("Parameter: null value");
    }
    return value->Deepcopy();
}

}  // namespace

Parameter::Parameter(const std::string& key, const Value* value) : key(key), value(CopyOf(value)) {}

Parameter::Parameter(const std::string& key, std::unique_ptr<Value> value)
    : key(key), value(value ? value.release() : CopyOf(nullptr)) {}

Parameter::~Parameter() {
    delete value;
}

}  // namespace Argl
