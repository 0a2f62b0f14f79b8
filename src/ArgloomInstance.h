#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Argloom.h"
#include "Fatal.h"
#include "Options.h"

// The program's option table and the one place that reads the parsed command line.
class Cmdline {
public:
    // Parses the arguments (without the program name, checked and with every option once
    // under its long name) with the tool's option table and fills the options; the values
    // kept as text are taken as written and never reach the parser. Then the values that
    // only make sense together (output names, define names) are checked. A missing --in or a
    // value of the wrong type comes back as the parser's "Fatal error:" line with its status;
    // nothing is printed here. The lists' values move from the arguments into the options.
    static std::optional<Fatal> ReadOptions(std::vector<std::string> arguments, Options& options);

    // The colour asked for by the first --color with a valid value, else Auto: known before
    // the arguments are checked, so the check's own failure lines follow it too.
    static ColorChoice ColorAsked(const std::vector<std::string>& arguments);

    // The tool's option constraints, on any parser (tests and fuzzing set up their own).
    // No abbreviation: the command-line check has expanded the short forms already.
    static void RegisterOptions(Argl::Argloom& parser);
};
