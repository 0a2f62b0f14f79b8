#pragma once

#include "Argloom.h"

// The program's one command-line parser and the option table it is set up with.
class Cmdline {
public:
    static Argl::Argloom cmdline;

    // Registers the abbreviations and constraints of the tool's options, then parses.
    // A missing --in or a value of the wrong type ends the process with a "Fatal error:" line,
    // which is why --help and --version are answered before this runs.
    static void InitArgloom(int argc, const char* const* argv);

    // The tool's abbreviations and option constraints, on any parser (tests and fuzzing set
    // up their own).
    static void RegisterOptions(Argl::Argloom& parser);
};
