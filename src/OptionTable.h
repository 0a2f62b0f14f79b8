#pragma once

#include <string_view>
#include <vector>

#include "Fatal.h"

// How an option takes its values.
enum class OptionKind {
    List,    // any number of values; repeated occurrences collect them in order
    Single,  // one value; a second occurrence is a mistake
    Flag,    // no value
};

struct OptionRow {
    std::string_view longName;
    std::string_view shortName;  // empty when the option has none
    OptionKind kind;
    // An occurrence without a value is a mistake (a search folder nobody named).
    bool needsValue = false;
};

// Every option of the tool, once: the parser's set-up, the command-line check and the hints
// for a mistyped option all read this table, so they cannot disagree.
class OptionTable {
public:
    // In the order of the help text; the hint for a mistyped option prefers earlier rows.
    // Every short name is a dash and one or two letters.
    static const std::vector<OptionRow>& All();
    // Null when the name is not an option's long name.
    static const OptionRow* FindLong(std::string_view longName);
    // Null when the text is not an option's short name.
    static const OptionRow* FindShort(std::string_view shortName);

    // "Fail! Option NAME needs a value!": an option given without the value it must have,
    // wherever that is found.
    static Fatal NeedsValue(std::string_view longName);
};
