/*
 * Builds ParamConstraint values, moving the key and the default list into the fields.
 */
#include "ParamConstraint.h"

#include <utility>

namespace Argl {

ParamConstraint::ParamConstraint(std::string key, bool constrainType, DATA_TYPE wantedType,
                                 std::vector<std::string> defaultValue, bool required)
    : key(std::move(key)),
      constrainType(constrainType),
      wantedType(wantedType),
      defaultValue(std::move(defaultValue)),
      required(required) {}

ParamConstraint ParamConstraint::TypeSafety(const std::string& key, DATA_TYPE wantedType,
                                            bool constrainType) {
    // A type-only constraint: it has no default and is not required, so presence is not enforced
    // and no default applies.
    return ParamConstraint(key, constrainType, wantedType, {}, false);
}

}  // namespace Argl
