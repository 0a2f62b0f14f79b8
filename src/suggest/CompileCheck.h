#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Options.h"

// The first error of a failed compile or link, where the compiler puts it. With the merged
// pair's #line directives, FILE and LINE name the original file.
struct CompileError {
    std::string file;  // empty for a link error
    std::size_t line = 0;
    std::string text;
    // A fatal error stops the compiler: the errors behind it are not counted.
    bool fatal = false;

    // "FILE:LINE", or "twofold" when the compiler names no file.
    std::string Place() const;
    // The plain name of the linker's "multiple definition of `ns::name(int)'" (its quotes
    // follow the locale), or empty for another error.
    std::string DefinedTwice() const;
    bool operator==(const CompileError& other) const {
        return file == other.file && line == other.line && text == other.text;
    }
};

// How the merged pair fared.
struct CompileOutcome {
    bool merged = false;
    // When not merged: the first line of the failure.
    std::string mergeFailure;
    bool compiled = false;
    // When not compiled: the first error, and how many errors the compiler wrote.
    std::optional<CompileError> first;
    std::size_t errors = 0;
};

// Merges with some options into a temporary folder (with #line directives), compiles the
// merged source and a second file that includes only the merged header, and links both into
// a shared library, so that a definition made twice shows as well as a file that does not
// compile. The compiler runs in the current folder, where the paths of the #line directives
// and of the compiler's own arguments hold.
class CompileCheck {
public:
    explicit CompileCheck(std::vector<std::string> compiler) : compiler_(std::move(compiler)) {}

    CompileOutcome Try(const Options& options) const;

    // The first "FILE:LINE:COL: error: TEXT" (or "FILE:LINE: error:"), a fatal error, or a
    // "multiple definition of" of the linker, in the compiler's output; and how many there are.
    static std::optional<CompileError> FirstError(std::string_view output, std::size_t& count);

private:
    std::vector<std::string> compiler_;
};
