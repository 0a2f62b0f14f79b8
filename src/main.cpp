#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Console.h"
#include "HeapPages.h"
#include "Tool.h"

int main(int argc, char** argv) {
    // Every console line is flushed on its own; the C streams are never used.
    std::ios::sync_with_stdio(false);
    HeapPages::GrowInLargeSteps();

    // A missing entry reads as the empty argument, as the parser has always read it.
    std::vector<std::string> arguments;
    arguments.reserve(argc > 1 ? static_cast<std::size_t>(argc - 1) : 0);
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i] == nullptr ? "" : argv[i]);
    }

    // Either way no destructor runs: after a failure nothing more may happen, and after a
    // run the system takes back the loaded texts faster than freeing them one by one would.
    Tool tool;
    std::optional<Fatal> fatal;
    try {
        fatal = tool.Run(std::move(arguments));
    } catch (const std::bad_alloc&) {
        // A merge whose text outgrows memory (inline files that expand one another over and
        // over) ends as a failure does: its line, its status, and the temporaries gone with
        // the objects that held them.
        fatal = Fatal::Line("Fail! Out of memory!");
    }
    // What was asked for may be printed only in part (a --list into a full disk).
    if (const int error = Console::OutputError(); !fatal && error != 0) {
        fatal = Console::OutputFailure(error);
    }
    if (fatal) {
        Console::PrintFatal(*fatal);
        std::quick_exit(fatal->status);
    }
    std::quick_exit(0);
}
