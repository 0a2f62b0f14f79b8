#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Options.h"

// The compiler that --suggest checks its answer with, as a program and its arguments. It is
// run directly (never through a shell), so paths of the code base cannot become commands.
class CompilerCommand {
public:
    // --compiler split on blanks; '...' and "..." keep blanks, a backslash keeps the next
    // character. Empty when the text holds no word or leaves a quote open.
    static std::vector<std::string> Split(const std::string& text);

    // --compiler, else $CC for a C pair and $CXX for a C++ pair, else cc or c++.
    static std::vector<std::string> Chosen(const Options& options);

    // The macros the command defines itself (-DNAME, -D NAME, -DNAME=VALUE): the pair is
    // compiled with them, so a block under #ifdef NAME is part of the build.
    static std::vector<std::string> Defines(const std::vector<std::string>& command);

    // Whether the program can be run: a path to an executable file, or a name found on PATH.
    static bool Found(const std::string& program);

    // Runs the program with the arguments in the current folder and gives its standard
    // output and error, interleaved as written, and whether it exited with status 0.
    struct Outcome {
        bool succeeded = false;
        std::string output;
    };
    static Outcome Run(const std::vector<std::string>& arguments);
};
