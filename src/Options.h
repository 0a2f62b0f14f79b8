#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Console.h"

// The two files a run writes.
struct OutputNames {
    std::string header;
    std::string source;
};

// Everything a run is asked to do, read once from the command line. The rest of the program
// takes what it needs from here and never asks the parser by key. Every default lives here,
// so a default-constructed value is a working configuration.
struct Options {
    std::vector<std::string> inputs;
    // Empty when --out was given without a value, which names no file (found after loading).
    std::optional<std::string> outBase = std::string("merged");
    std::vector<std::string> sourceExtensions = {"cpp", "c", "c++", "cxx"};
    std::vector<std::string> headerExtensions = {"hpp", "h", "h++", "hh", "hxx"};
    std::vector<std::string> inlineExtensions;
    std::vector<std::string> includeDirs;
    std::optional<std::string> depFile;
    std::optional<std::string> graphFile;

    std::vector<std::string> inlinePatterns;
    std::vector<std::string> keepPatterns;
    std::vector<std::string> defines;
    std::optional<std::string> prependFile;
    // Without a leading ".".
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
    // --suggest: the compiler its answer is checked with (split into words when used), and
    // whether to check it at all.
    std::optional<std::string> compiler;
    bool noCompile = false;
    bool privateHeaders = false;
    // Keep each source's file-local names, macros and private headers to itself.
    bool isolate = false;
    // --list-format json: the listing is one JSON document instead of two plain lists.
    bool listJson = false;
    ColorChoice color = ColorChoice::Auto;
    // The options given that have no effect (--out-header, --out-source), each named once.
    std::vector<std::string> givenWithoutEffect;

    // Whether the private headers go into the merged source: --isolate implies it.
    bool PrivateHeaders() const { return privateHeaders || isolate; }

    // Only when --out has a value.
    OutputNames Outputs() const {
        return {*outBase + "." + outHeaderExtension, *outBase + "." + outSourceExtension};
    }
};
