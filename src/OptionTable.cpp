/*
 * Holds the single table of the tool's options and looks rows up by long or short name. All builds
 * the vector on its first call as a function-local static and returns it by reference, so the row
 * pointers that FindLong and FindShort return stay valid for the rest of the run. Both lookups
 * scan the rows in order and return the first whose name equals the text exactly, with no prefix
 * matching. NeedsValue builds the failure for an option given without its value.
 */
#include "OptionTable.h"

#include <algorithm>
#include <string>

const std::vector<OptionRow>& OptionTable::All() {
    // Only --include-dir sets the fourth field, needsValue; every other row keeps its default of
    // false.
    static const std::vector<OptionRow> options = {
        {"--in", "-i", OptionKind::List},
        {"--out", "-o", OptionKind::Single},
        {"--include-dir", "-I", OptionKind::List, true},
        {"--file-extensions-source", "", OptionKind::List},
        {"--file-extensions-header", "", OptionKind::List},
        {"--file-extensions-inline", "", OptionKind::List},
        {"--inline", "", OptionKind::List},
        {"--keep", "", OptionKind::List},
        {"--define", "-D", OptionKind::List},
        {"--prepend", "", OptionKind::Single},
        {"--out-header-ext", "", OptionKind::Single},
        {"--out-source-ext", "", OptionKind::Single},
        {"--depfile", "", OptionKind::Single},
        {"--graph", "", OptionKind::Single},
        {"--write-if-changed", "", OptionKind::Flag},
        {"--line-directives", "", OptionKind::Flag},
        {"--warn-conditional", "", OptionKind::Flag},
        {"--warn-moved", "", OptionKind::Flag},
        {"--list", "", OptionKind::Flag},
        {"--suggest", "", OptionKind::Flag},
        {"--compiler", "", OptionKind::Single},
        {"--no-compile", "", OptionKind::Flag},
        {"--list-format", "", OptionKind::Single},
        {"--quiet", "-q", OptionKind::Flag},
        {"--strict", "", OptionKind::Flag},
        {"--exact-includes", "", OptionKind::Flag},
        {"--angle-includes", "", OptionKind::Flag},
        {"--private-headers", "", OptionKind::Flag},
        {"--isolate", "", OptionKind::Flag},
        {"--color", "", OptionKind::Single},
        {"--out-header", "-oh", OptionKind::Single},
        {"--out-source", "-os", OptionKind::Single},
        {"--help", "-h", OptionKind::Flag},
        {"--version", "", OptionKind::Flag},
    };
    return options;
}

const OptionRow* OptionTable::FindLong(std::string_view longName) {
    const std::vector<OptionRow>& options = All();
    const auto found = std::find_if(options.begin(), options.end(), [&](const OptionRow& option) {
        return option.longName == longName;
    });
    return found == options.end() ? nullptr : &*found;
}

const OptionRow* OptionTable::FindShort(std::string_view shortName) {
    // Every short name is a dash and one or two letters, so most arguments (every file name
    // among them) are passed over without a look at the table.
    if (shortName.size() < 2 || shortName.size() > 3 || shortName.front() != '-') {
        return nullptr;
    }
    const std::vector<OptionRow>& options = All();
    // A row with an empty short name is never found, since any text reaching here has at least two
    // characters.
    const auto found = std::find_if(options.begin(), options.end(), [&](const OptionRow& option) {
        return option.shortName == shortName;
    });
    return found == options.end() ? nullptr : &*found;
}

Fatal OptionTable::NeedsValue(std::string_view longName) {
    std::string line = "Fail! Option ";
    // Example: "--out" gives "Fail! Option --out needs a value!".
    line.append(longName).append(" needs a value!");
    return Fatal::Line(line);
}
