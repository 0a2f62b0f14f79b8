#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Argl {

// The one rule by which the parser splits an argument vector into keys and values. Callers
// that look at arguments before the parser does use it too, so they read them the same way.

// "--" and at least one more character.
bool IsKeyArgument(std::string_view argument);

// Every argument that begins with "--" ends the values of the key before it; a lone "--" does
// so without naming a key.
bool EndsValueList(std::string_view argument);

// An argument that ends a value list (a key, or a lone "--") with the arguments after it, up
// to the next one that ends a value list.
struct ArgumentGroup {
    std::string_view head;
    std::vector<std::string_view> values;
    // Where the head stands in the vector given to GroupArguments; the values follow it, so a
    // caller that owns the arguments can take them over by position.
    std::size_t headIndex = 0;
};

// The views point into the vector given to GroupArguments.
struct GroupedArguments {
    // The arguments before the first one that ends a value list: they belong to no key.
    std::vector<std::string_view> leading;
    std::vector<ArgumentGroup> groups;
};

// Groups arguments[first...] in order.
GroupedArguments GroupArguments(const std::vector<std::string>& arguments,
                                std::size_t first = 0);

}  // namespace Argl
