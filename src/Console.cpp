#include "Console.h"

#include <unistd.h>

#include <cstring>
#include <iostream>

#include "Waypath.h"

bool Console::quiet = false;

namespace {

// Standard output is flushed after each line only when someone may be watching it; into a
// file or a pipe it goes in large blocks, since a write per line costs more than the merge of
// a small file. Standard error is tied to it (flushes it before each write), so the two
// streams sent to one place still come in the order the lines were made.
void EndOutputLine() {
    static const bool watched = ::isatty(STDOUT_FILENO) == 1;
    std::cout << '\n';
    if (watched) {
        std::cout << std::flush;
    }
}

}  // namespace

void Console::Flush() {
    std::cout << std::flush;
}

void Console::SetQuiet(bool quietRun) {
    quiet = quietRun;
}

void Console::Progress(std::string_view literal) {
    if (!quiet) {
        std::cout << literal;
        EndOutputLine();
    }
}

void Console::Progress(std::string_view literal, const std::string& name) {
    if (!quiet) {
        std::cout << literal << name;
        EndOutputLine();
    }
}

void Console::Progress(std::string_view literal, const Waypath::Path& path) {
    if (!quiet) {
        std::cout << literal << path;
        EndOutputLine();
    }
}

void Console::Result(std::string_view text) {
    std::cout << text;
    EndOutputLine();
}

void Console::ResultBlock(std::string_view text) {
    std::cout << text;
}

void Console::Warn(std::string_view literal, const Waypath::Path& path, std::size_t line) {
    std::cerr << literal << path << ':' << line << '\n' << std::flush;
}

void Console::Fail(std::string_view literal, const Waypath::Path& path) {
    std::cerr << literal << path << '\n' << std::flush;
}

void Console::Fail(std::string_view literal, const Waypath::Path& from, std::string_view joint,
                   const Waypath::Path& to) {
    std::cerr << literal << from << joint << to << '\n' << std::flush;
}

void Console::Fail(std::string_view literal, const std::string& name) {
    std::cerr << literal << name << '\n' << std::flush;
}

void Console::FailReason(int error) {
    std::cerr << ReasonLine(error) << '\n' << std::flush;
}

std::string Console::ReasonLine(int error) {
    return std::string("Fail! Reason: ") + std::strerror(error);
}
