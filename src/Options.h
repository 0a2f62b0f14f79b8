#pragma once

#include <optional>
#include <string>
#include <vector>

// Everything a run is asked to do, read once from the command line. The rest of the program
// takes what it needs from here and never asks the parser by key.
struct Options {
    std::vector<std::string> inputs;
    // Empty when --out was given without a value, which names no file (found after loading).
    std::optional<std::string> outBase = std::string("merged");
    std::vector<std::string> sourceExtensions;
    std::vector<std::string> headerExtensions;
    std::vector<std::string> inlineExtensions;
    std::vector<std::string> includeDirs;
    std::optional<std::string> depFile;

    std::vector<std::string> inlinePatterns;
    std::vector<std::string> keepPatterns;
    std::vector<std::string> defines;
    std::optional<std::string> prependFile;
    std::string outHeaderExtension = "h";
    std::string outSourceExtension = "cpp";

    bool writeIfChanged = false;
    bool lineDirectives = false;
    bool warnConditional = false;
    bool warnMoved = false;
    bool listOnly = false;
    bool quiet = false;
    bool strict = false;
    bool exactIncludes = false;
    bool angleIncludes = false;
    // Print the options the code base needs instead of merging.
    bool suggest = false;
};
