#pragma once

// One end-to-end case as a row of a table: the file tree, the arguments, and everything a
// user can observe afterwards (standard output, standard error, exit status, files).

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/ToolRun.h"

namespace e2e {

// Stands for the absolute path of the run's temporary directory in arguments and
// expectations.
inline constexpr char kTmp[] = "{tmp}";

struct ToolCase {
    explicit ToolCase(std::string caseName) : name(std::move(caseName)) {}

    ToolCase& Given(std::vector<FixtureFile> tree) {
        files = std::move(tree);
        return *this;
    }
    // A symbolic link at `link` (below the run's folder) pointing to `target` as written.
    ToolCase& Symlink(std::string link, std::string target) {
        links.emplace_back(std::move(link), std::move(target));
        return *this;
    }
    ToolCase& Run(std::vector<std::string> arguments) {
        args = std::move(arguments);
        return *this;
    }
    // Runs the tool in this folder below the case's folder instead of the case's folder.
    ToolCase& From(std::string folder) {
        workFolder = std::move(folder);
        return *this;
    }
    ToolCase& Prints(std::string text) {
        out = std::move(text);
        return *this;
    }
    ToolCase& Complains(std::string text) {
        err = std::move(text);
        return *this;
    }
    ToolCase& Exits(int exitStatus) {
        status = exitStatus;
        return *this;
    }
    ToolCase& Writes(std::vector<FixtureFile> expected) {
        written = std::move(expected);
        return *this;
    }
    ToolCase& MustNotCreate(std::vector<std::string> paths) {
        for (std::string& path : paths) {
            absent.push_back(std::move(path));
        }
        return *this;
    }
    ToolCase& WritesNothing() { return MustNotCreate({"merged.h", "merged.cpp"}); }
    // Both streams into one pipe: Prints then holds every line, Complains nothing.
    ToolCase& OneStream() {
        options.oneStream = true;
        return *this;
    }
    // Every write to standard output fails (it goes to /dev/full); Prints then expects "".
    ToolCase& StdoutToFullDevice() {
        options.stdoutToFullDevice = true;
        return *this;
    }
    ToolCase& FileSizeLimit(rlim_t bytes) {
        options.fileSizeLimit = bytes;
        return *this;
    }

    std::string name;
    std::vector<FixtureFile> files;
    std::vector<std::pair<std::string, std::string>> links;
    std::vector<std::string> args;
    std::string workFolder;
    std::string out;
    std::string err;
    int status = 0;
    std::vector<FixtureFile> written;  // must exist with exactly these bytes
    std::vector<std::string> absent;   // must not exist after the run
    RunOptions options;
};

// gtest prints a failing parameter with this instead of a byte dump.
void PrintTo(const ToolCase& c, std::ostream* os);

// "header order ignores command-line order" becomes header_order_ignores_command_line_order.
std::string TestNameOf(const std::string& caseName);

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

// Runs the case in a fresh temporary directory and checks every expectation with gtest.
void RunAndCheck(const std::string& binary, const ToolCase& c);

}  // namespace e2e
