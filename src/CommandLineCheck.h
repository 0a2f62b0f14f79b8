#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ArgumentsOrFatal.h"

// The mistakes the argument parser would pass over without a word (an unknown option, a value
// nobody reads, a single-value option given twice), found before it runs. The parser reads
// every argument that begins with "--" as a key and the arguments after it, up to the next
// one beginning with "--", as its values; the check reads them by the same rule
// (Argl::GroupArguments).
class CommandLineCheck {
public:
    // Takes the arguments after response files were expanded and --help/--version were looked
    // for, without the program name. In this order: joined "-Idir"/"-DNAME" are split,
    // abbreviations become long names, then the first unknown option (also a dash and a letter
    // that is no short form nor joined to one: "-list", "-ifoo"), the first stray value
    // and the first single-value option given twice each end the run (status 255). Otherwise
    // gives the arguments for the parser: every option once, in the order of its first
    // occurrence, a list option with the values of all its occurrences in order. Taken by
    // value: the arguments move over rather than being copied.
    static ArgumentsOrFatal Check(std::vector<std::string> arguments);

    // Whether the arguments name the option (a long name) once the check has split and expanded
    // them: as itself, by its short form, or joined on after "-I"/"-D" ("-D--suggest"). Known
    // without a copy of the arguments, whether or not the check then passes.
    static bool NamesOption(const std::vector<std::string>& arguments, std::string_view longName);

    // Every "-I"/"-D" followed by more text, wherever it stands, becomes the short form and
    // the rest, and the rest likewise; nothing else is split.
    static std::vector<std::string> SplitJoinedShortForms(
        const std::vector<std::string>& arguments);

    // The line after "Fail! Unknown option: " for an argument beginning with "--" that is not
    // an option.
    static std::string HintFor(std::string_view unknownOption);
};
