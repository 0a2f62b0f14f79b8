#include "Console.h"

#include <cstdlib>
#include <iostream>

#include "Waypath.h"

namespace {

constexpr int kFatalStatus = -1;

}  // namespace

void Console::Progress(std::string_view literal) {
    std::cout << literal << '\n' << std::flush;
}

void Console::Progress(std::string_view literal, const std::string& name) {
    std::cout << literal << name << '\n' << std::flush;
}

void Console::Progress(std::string_view literal, const Waypath::Path& path) {
    std::cout << literal << path << '\n' << std::flush;
}

void Console::Fail(std::string_view literal, const Waypath::Path& path) {
    std::cerr << literal << path << '\n' << std::flush;
}

void Console::FailAndExit(std::string_view literal) {
    std::cerr << literal << '\n' << std::flush;
    std::quick_exit(kFatalStatus);
}

void Console::FailAndExit(std::string_view literal, const std::string& name) {
    std::cerr << literal << name << '\n' << std::flush;
    std::quick_exit(kFatalStatus);
}

void Console::FailAndExit(std::string_view literal, const Waypath::Path& path) {
    std::cerr << literal << path << '\n' << std::flush;
    std::quick_exit(kFatalStatus);
}
