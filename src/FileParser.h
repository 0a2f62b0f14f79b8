#pragma once

#include <optional>
#include <string_view>

#include "Fatal.h"
#include "LineScanner.h"
#include "Options.h"
#include "PathPatterns.h"

class File;

// Reduces a loaded file's text in one scan and loads the files it includes, depth first. It is
// a line filter, not a preprocessor: comments and conditions pass through untouched.
class FileParser {
public:
    // Takes the run's settings: how includes are recognised, which files are expanded where
    // they are included and which include lines stay as written.
    static void Configure(const Options& options);

    // A file reached with an extension in neither set, or inline files that include each
    // other in a circle, come back as the failure that ends the run.
    static std::optional<Fatal> Parse(File* file);

private:
    static ScanOptions scanOptions;
    static bool angleIncludes;
    static PathPatterns inlinePatterns;
    static PathPatterns keepPatterns;
};
