#include "Console.h"

#include <cstring>
#include <iostream>

#include "Waypath.h"

bool Console::quiet = false;

void Console::SetQuiet(bool quietRun) {
    quiet = quietRun;
}

void Console::Progress(std::string_view literal) {
    if (!quiet) {
        std::cout << literal << '\n' << std::flush;
    }
}

void Console::Progress(std::string_view literal, const std::string& name) {
    if (!quiet) {
        std::cout << literal << name << '\n' << std::flush;
    }
}

void Console::Progress(std::string_view literal, const Waypath::Path& path) {
    if (!quiet) {
        std::cout << literal << path << '\n' << std::flush;
    }
}

void Console::Result(std::string_view text) {
    std::cout << text << '\n' << std::flush;
}

void Console::ResultBlock(std::string_view text) {
    std::cout << text << std::flush;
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
