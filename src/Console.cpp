#include "Console.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "Waypath.h"

bool Console::quiet = false;
int Console::outputError = 0;

void Console::NoteOutputFailure() {
    // The stream keeps no error number: it is taken right after the write that failed.
    if (outputError == 0 && std::cout.bad()) {
        outputError = errno != 0 ? errno : EIO;
    }
}

int Console::OutputError() {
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
    if (!quiet) {
        std::cout << literal << name << '\n' << std::flush;
        NoteOutputFailure();
    }
}

void Console::Progress(std::string_view literal, const Waypath::Path& path) {
    if (!quiet) {
        std::cout << literal << path << '\n' << std::flush;
        NoteOutputFailure();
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

void Console::Warning(std::string_view where, std::string_view text, std::string_view flag) {
    std::cerr << where << ": warning: " << text;
    if (!flag.empty()) {
        std::cerr << " [" << flag << ']';
    }
    std::cerr << '\n' << std::flush;
}

void Console::Warning(const Waypath::Path& path, std::size_t line, std::string_view text,
                      std::string_view flag) {
    Warning(path.ToString() + ':' + std::to_string(line), text, flag);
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

void Console::FailLines(std::string_view lines) {
    std::cerr << lines << std::flush;
}

void Console::FailReason(int error) {
    std::cerr << ReasonLine(error) << '\n' << std::flush;
}

std::string Console::ReasonLine(int error) {
    return std::string("Fail! Reason: ") + std::strerror(error);
}
