/*
 * Writes the tool's console lines: progress and results to standard output, warnings and failures
 * to standard error, with known line prefixes in colour when colour is on. The state in quiet,
 * color and outputError is static and lasts for the process, so BeginRun resets it before each
 * run. Each write to standard output is followed by NoteOutputFailure, which keeps the error
 * number of the first failed write for OutputError to give at the end.
 */
#include "Console.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "Waypath.h"

namespace {

constexpr std::string_view kBoldRed = "\x1b[1;31m";
constexpr std::string_view kBoldMagenta = "\x1b[1;35m";
constexpr std::string_view kPlain = "\x1b[0m";

struct Prefix {
    std::string_view text;
    std::string_view color;
};
// At the start of a line.
constexpr Prefix kLinePrefixes[] = {
    {"Fail!", kBoldRed},
    {"Fatal error:", kBoldRed},
    {"Warning!", kBoldMagenta},
};
// After "FILE:LINE: ", as compilers write their warnings.
constexpr std::string_view kInnerWarning = ": warning:";

// The first matching line prefix is painted whole; failing that, the text after the first ":
// warning:" gets colour from its third character, so "a.cpp:3: warning: x" becomes "a.cpp:3: ",
// then "warning:" in magenta, then the plain code, then " x".
void AppendPaintedLine(std::string& painted, std::string_view line) {
    for (const Prefix& prefix : kLinePrefixes) {
        if (line.substr(0, prefix.text.size()) == prefix.text) {
            painted.append(prefix.color).append(prefix.text).append(kPlain);
            painted.append(line.substr(prefix.text.size()));
            return;
        }
    }
    const std::size_t inner = line.find(kInnerWarning);
    if (inner != std::string_view::npos) {
        const std::size_t word = inner + 2;
        painted.append(line.substr(0, word)).append(kBoldMagenta);
        painted.append(line.substr(word, kInnerWarning.size() - 2)).append(kPlain);
        painted.append(line.substr(inner + kInnerWarning.size()));
        return;
    }
    painted.append(line);
}

// Auto colour needs standard error to be a terminal and NO_COLOR to be unset or empty.
bool ColorOnTerminal() {
    const char* const noColor = std::getenv("NO_COLOR");
    return ::isatty(STDERR_FILENO) == 1 && (noColor == nullptr || *noColor == '\0');
}

}  // namespace

bool Console::quiet = false;
bool Console::color = false;
int Console::outputError = 0;

// Colour goes back to Auto, so the terminal test runs again for this run.
void Console::BeginRun() {
    quiet = false;
    outputError = 0;
    SetColor(ColorChoice::Auto);
}

void Console::SetColor(ColorChoice choice) {
    color = choice == ColorChoice::Always || (choice == ColorChoice::Auto && ColorOnTerminal());
}

// Each line keeps its line feed, so the painted text has the same bytes plus the colour codes; a
// last line without a feed is painted too.
std::string Console::Painted(std::string_view text) {
    std::string painted;
    painted.reserve(text.size() + 16);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t lineEnd = end == std::string_view::npos ? text.size() : end + 1;
        AppendPaintedLine(painted, text.substr(0, lineEnd));
        text.remove_prefix(lineEnd);
    }
    return painted;
}

// Painting happens only here, so the colour choice touches standard error alone; standard output
// is never painted.
void Console::WriteError(std::string_view text) {
    if (color) {
        std::cerr << Painted(text) << std::flush;
    } else {
        std::cerr << text << std::flush;
    }
}

void Console::PrintFatal(const Fatal& fatal) {
    WriteError(fatal.text);
}

Fatal Console::OutputFailure(int error) {
    return Fatal::Line("Fail! Unable to write standard output!").AddLine(ReasonLine(error));
}

void Console::NoteOutputFailure() {
    // The stream keeps no error number: it is taken right after the write that failed.
    if (outputError == 0 && std::cout.bad()) {
        // Only the first failure is kept; when errno is 0, EIO is kept instead, so a failed write
        // is never reported as 0.
        outputError = errno != 0 ? errno : EIO;
    }
}

int Console::OutputError() {
    // The flush comes first, so a failure in output still held in the buffer is noted before the
    // number is given.
    std::cout << std::flush;
    NoteOutputFailure();
    return outputError;
}

void Console::SetQuiet(bool quietRun) {
    quiet = quietRun;
}

void Console::Progress(std::string_view literal) {
    if (!quiet) {
        std::cout << literal << '\n' << std::flush;
        NoteOutputFailure();
    }
}

void Console::Progress(std::string_view literal, const std::string& name) {
    if (quiet) {
        return;
    }
    // Two lines per file loaded: each is put together in place, without an allocation, and
    // written at once (writing the pieces to the stream one by one cost more than the rest of
    // the line's work).
    constexpr std::size_t kRoom = 512;
    char room[kRoom];
    std::string longLine;
    // The size counts the literal, the name and the line feed; past 512 bytes the line goes in a
    // heap string instead of the stack buffer.
    const std::size_t size = literal.size() + name.size() + 1;
    char* line = room;
    if (size > kRoom) {
        longLine.resize(size);
        line = longLine.data();
    }
    std::memcpy(line, literal.data(), literal.size());
    std::memcpy(line + literal.size(), name.data(), name.size());
    line[size - 1] = '\n';
    std::cout.write(line, static_cast<std::streamsize>(size)).flush();
    NoteOutputFailure();
}

// The quiet test comes first so that a quiet run never builds the path's text.
void Console::Progress(std::string_view literal, const Waypath::Path& path) {
    if (!quiet) {
        Progress(literal, path.ToString());
    }
}

void Console::Result(std::string_view text) {
    std::cout << text << '\n' << std::flush;
    NoteOutputFailure();
}

void Console::ResultBlock(std::string_view text) {
    std::cout << text << std::flush;
    NoteOutputFailure();
}

// For example, "a.h:4", "x" and "--warn-conditional" give "a.h:4: warning: x [--warn-conditional]"
// and a line feed.
void Console::Warning(std::string_view where, std::string_view text, std::string_view flag) {
    std::string line(where);
    line += ": warning: ";
    line += text;
    if (!flag.empty()) {
        line += " [";
        line += flag;
        line += ']';
    }
    line += '\n';
    WriteError(line);
}

void Console::Warning(const Waypath::Path& path, std::size_t line, std::string_view text,
                      std::string_view flag) {
    Warning(path.ToString() + ':' + std::to_string(line), text, flag);
}

void Console::Fail(std::string_view literal, const Waypath::Path& path) {
    WriteError(std::string(literal) + path.ToString() + '\n');
}

void Console::Fail(std::string_view literal, const Waypath::Path& from, std::string_view joint,
                   const Waypath::Path& to) {
    WriteError(std::string(literal) + from.ToString() + std::string(joint) + to.ToString() + '\n');
}

void Console::Fail(std::string_view literal, const std::string& name) {
    WriteError(std::string(literal) + name + '\n');
}

void Console::FailLines(std::string_view lines) {
    WriteError(lines);
}

void Console::FailReason(int error) {
    WriteError(ReasonLine(error) + '\n');
}

std::string Console::ReasonLine(int error) {
    // The reason text comes from std::strerror for the error number.
    return std::string("Fail! Reason: ") + std::strerror(error);
}
