/*
 * Splits an argument vector on the "--" prefix into leading values and key groups.
 */
#include "ArgumentGroups.h"

namespace Argl {

bool IsKeyArgument(std::string_view argument) {
    return argument.size() >= 3 && EndsValueList(argument);
}

bool EndsValueList(std::string_view argument) {
    return argument.substr(0, 2) == "--";
}

// For "a", "--x", "1", "--", "2" this gives leading "a", then "--x" with "1" at index 1 and "--"
// with "2" at index 3.
GroupedArguments GroupArguments(const std::vector<std::string>& arguments, std::size_t first) {
    GroupedArguments grouped;
    for (std::size_t i = first; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (EndsValueList(argument)) {
            grouped.groups.push_back({argument, {}, i});
        } else if (grouped.groups.empty()) {
            grouped.leading.push_back(argument);
        } else {
            grouped.groups.back().values.push_back(argument);
        }
    }
    return grouped;
}

}  // namespace Argl
