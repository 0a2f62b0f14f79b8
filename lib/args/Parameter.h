#pragma once

#include <memory>
#include <string>

#include "Values.h"

namespace Argl {

// A key with its value. The parameter owns a deep copy of the value it was made from.
class Parameter {
public:
    // Throws std::invalid_argument for a null value.
    Parameter(const std::string& key, const Value* value);
    // Takes the value over without a copy; throws std::invalid_argument for a null value.
    Parameter(const std::string& key, std::unique_ptr<Value> value);
    Parameter(const Parameter&) = delete;
    Parameter& operator=(const Parameter&) = delete;
    ~Parameter();

    const std::string& Key() const { return key; }
    // Not owning; valid while the parameter lives.
    const Value* GetValue() const { return value; }

private:
    std::string key;
    Value* value;
};

}  // namespace Argl
