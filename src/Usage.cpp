/*
 * Answers the requests that need no other reading of the command line: the help text and the
 * version line. AnswerInfoRequest asks InfoAnswer for an answer from the raw arguments. On a match
 * it prints the answer with Console::ResultBlock and reports true, so the caller ends the run at
 * once. The first --help, -h or --version in argument order decides the answer, wherever it stands
 * and whatever else is given. The version comes from a macro that the build must define, so a
 * build without it fails to compile instead of printing an empty version.
 */
#include "Usage.h"

#include <string_view>
#include <vector>

#include "Console.h"

#ifndef TWOFOLD_VERSION
#error "TWOFOLD_VERSION must be defined by the build"
#endif

namespace {

// The whole help, kept as a raw string literal so its quotes, angle brackets and column layout
// need no escaping; it is copied into a std::string only when asked for. It describes the option
// syntax, each option with its default, and the exit statuses 0, 1, 14, 15 and 255. A change to an
// option's name, default or status elsewhere must be repeated here by hand. The closing delimiter
// stands on its own line after the last word, so the text ends in a newline.
constexpr std::string_view kHelp =
    R"(Usage: twofold --in FILE... [OPTION...]

Merges a C/C++ code base into one header and one source file. Every input is
loaded, every quoted include line (#include "...") is followed, and two files
are written:
  <out>.h    "#pragma once", then every loaded header, each after the headers
             it includes
  <out>.cpp  an include line naming <out>.h by its file name, then every
             loaded source file in load order
Blank lines, quoted include lines and "#pragma once" lines are dropped.

An option's values are the arguments after it, up to the next argument that
begins with "--". An option that takes several values collects the values of
every occurrence in order; one that takes a single value may be given once.
-Idir and -DNAME are read as -I dir and -D NAME. An unknown option (also a
single-dash word such as -list or -ifoo; a lone "-" and "-5" are values, and a
file named -x is given as ./-x), a value after an option that takes none, or
an argument before the first option ends the run before anything is read.
A lone "@" is a plain value. An argument @FILE stands for the arguments
listed in FILE (separated by blanks; quotes and backslashes as in a shell).
--help, -h and --version are answered wherever they stand, before anything
else is read.

Options:
  -i, --in FILE...         Files to load, in this order. Required.
  -o, --out NAME           Base name of both outputs; a folder part is kept and
                           must exist, and a name ending in "/" is refused.
                           Default: merged
  -I, --include-dir DIR... Folders searched in order for a quoted include that
                           names no existing file next to the including file.
                           Default: none
  --file-extensions-source EXT...
                           Extensions of source files, replacing the default
                           list. Default: cpp c c++ cxx
  --file-extensions-header EXT...
                           Extensions of header files, replacing the default
                           list. Default: hpp h h++ hh hxx
  --file-extensions-inline EXT...
                           Extensions of files whose text replaces each
                           include line that names them. Default: none
  --inline PATTERN...      Files whose text replaces each include line that
                           names them. Default: none
  --keep PATTERN...        Include lines naming these files stay as written;
                           the files are not read. Default: none
  -D, --define NAME[=VALUE]...
                           Write "#define NAME VALUE" after the merged header's
                           "#pragma once" (NAME alone defines it as 1; an
                           empty NAME is refused). Default: none
  --prepend FILE           Put the file's text at the top of both outputs.
                           Default: none
  --out-header-ext EXT     Extension of the merged header; a leading "." is
                           dropped. Default: h
  --out-source-ext EXT     Extension of the merged source; a leading "." is
                           dropped. Both naming one file is refused.
                           Default: cpp
  --depfile FILE           After writing both outputs, write a Make-style
                           dependency file: both outputs depend on every loaded
                           file. Default: none
  --private-headers        Put the headers that no --in header reaches into the
                           merged source, after its include of the merged
                           header. Default: off
  --isolate                Keep each source's own names to itself: rename
                           file-local names that two sources define, undefine
                           a source's own macros after it, put each private
                           header before its first source. Implies
                           --private-headers. Default: off
  --write-if-changed       Leave an output untouched when it already holds the
                           new bytes. Default: off
  --line-directives        Put #line directives into the outputs, so compiler
                           messages name the original files and lines.
                           Default: off
  --warn-conditional       Warn about each quoted include that stands inside
                           #if/#ifdef/#ifndef ... #endif. Default: off
  --warn-moved             Warn about each include of a header that the merge
                           moves away from its context, and about a source
                           included by a source. Default: off
  --list                   Print the source files in load order and the headers
                           in merge order; write nothing. Default: off
  --suggest                Find the options the code base needs; print each
                           with the place that shows it, then the command line
                           with them; write nothing. Default: off
  --compiler 'CMD ARGS...' With --suggest: the compiler that checks the answer
                           (run directly, not by a shell; -I folders of kept
                           or generated headers go here). Default: $CC for a C
                           pair, $CXX for a C++ pair, else cc or c++
  --no-compile             With --suggest: load and order only; compile
                           nothing. Default: off
  --list-format FORMAT     With --list: text, or json for one JSON document
                           with every file and include line. Default: text
  --graph FILE             Write the include graph as a Graphviz dot file,
                           also when the header order then fails. Default: none
  -q, --quiet              Print no progress lines; warnings and failures still
                           appear. Default: off
  --color WHEN             Colour the failure and warning prefixes on standard
                           error: auto (on a terminal, unless NO_COLOR is set
                           and not empty), always or never. Default: auto
  --strict                 End the run when an included file cannot be read.
                           Default: off
  --exact-includes         Follow an include only where the preprocessor sees
                           one (not in comments, strings or #if 0). Default: off
  --angle-includes         Follow an angle include found under an -I folder.
                           Default: off
  -oh, --out-header NAME   Accepted for compatibility; no effect.
  -os, --out-source NAME   Accepted for compatibility; no effect.
  -h, --help               Print this help and exit.
  --version                Print the version and exit.

Exit status:
  0    the outputs were written (an included file that cannot be opened or
       read is reported and merged as empty), or help, version or list was
       printed
  1    --suggest found a problem that no option handles (the suggested
       command line's merged pair not compiling or linking among them)
  14   --in is missing
  15   an option was given more values than it takes
  255  the run could not go on: an unknown option, a stray value, an option
       given twice that takes one value, a response file that cannot be read,
       a file with an unknown extension, an input (with --strict any file)
       that cannot be opened or read, an inline file given as an input,
       inline files that include each other in a circle, a
       header include cycle, a header that includes a source file, an option
       without its value, a --list-format other than text or json, an --out
       name ending in "/", a -D value without a name, two outputs with one
       name, or a file that cannot be written
)";

}  // namespace

// Returns true exactly when an answer was printed. A false result means nothing was written and
// the arguments go on to the normal check.
bool Usage::AnswerInfoRequest(const std::vector<std::string>& arguments) {
    const std::optional<std::string> answer = InfoAnswer(arguments);
    if (answer) {
        Console::ResultBlock(*answer);
    }
    return answer.has_value();
}

// Each argument is checked, including ones that would later count as values or as unknown words.
// So `--in a.cpp -h` prints help rather than failing on the single-dash word. The scan stops at
// the first match, so `--version --help` gives the version line.
std::optional<std::string> Usage::InfoAnswer(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        // As a view, an argument of another length is told apart by its length alone.
        const std::string_view word = argument;
        // Only whole arguments compare equal, so words such as -hx or --helpme do not match and
        // are left to the command-line check.
        if (word == "--help" || word == "-h") {
            return HelpText();
        }
        if (word == "--version") {
            // The version line carries no newline of its own. One is added here so that this
            // answer, like the help text, ends in exactly one newline.
            return VersionLine() + "\n";
        }
    }
    return std::nullopt;
}

// Each call returns a fresh copy; the literal itself stays in static storage.
std::string Usage::HelpText() {
    return std::string(kHelp);
}

// Joins the tool's name with the build's version. The macro must expand to something a std::string
// can be added to, such as a string literal, and the #error above stops a build where it is not
// defined.
std::string Usage::VersionLine() {
    return std::string("twofold ") + TWOFOLD_VERSION;
}
