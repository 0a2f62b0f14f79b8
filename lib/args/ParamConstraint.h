#pragma once

#include <string>
#include <vector>

#include "Values.h"

namespace Argl {

// One key's constraint: an optional enforced type, a default used when the key is absent
// (an empty list means none), and whether the key must be present.
class ParamConstraint {
public:
    ParamConstraint() = default;
    ParamConstraint(std::string key, bool constrainType, DATA_TYPE wantedType,
                    std::vector<std::string> defaultValue, bool required);

    // Note the argument order: the type comes before the flag.
    static ParamConstraint TypeSafety(const std::string& key, DATA_TYPE wantedType,
                                      bool constrainType);

    std::string key;
    bool constrainType = false;
    DATA_TYPE wantedType = VOID;
    std::vector<std::string> defaultValue;
    bool required = false;
};

}  // namespace Argl
