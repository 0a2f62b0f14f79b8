#pragma once

// Helpers for the tests of an installed or packaged twofold: running the programs a user
// would run, reading the tool's own help, and building the CMake example against a prefix.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ToolRun.h"

namespace package {

// Runs a program found on the PATH (through env) with a timeout long enough for a
// configure and build; the test fails when the program does not exit on its own.
e2e::RunResult RunCommand(const std::vector<std::string>& args, const std::string& workDir);

using e2e::Contains;
using e2e::CountOf;
using e2e::Touch;

// The option names (such as "-i" and "--in") of the "Options:" section of the help text.
std::vector<std::string> HelpOptions(const std::string& help);

// The statuses of the "Exit status:" section of the help text.
std::vector<std::string> HelpExitStatuses(const std::string& help);

// The version named in the man page's .TH line ("twofold 1.2.3" gives "1.2.3").
std::string ManPageVersion(const std::string& manSource);

// The version the tool prints for --version, without the name and line end.
std::string VersionOf(const std::string& binary);

// The text of a gzip-compressed file, or "" (and a test failure) when it cannot be read.
std::string Gunzip(const std::string& path);

// What bash-completion's on-demand loader makes of twofold when it searches the folders
// below `dataDir` (as XDG_DATA_DIRS): the `complete -p twofold` line, or "" when it finds
// nothing.
std::string CompletionLoadedFrom(const std::string& dataDir);

// Copies examples/cmake and the geometry library it merges below dir/examples.
void CopyExamples(const std::string& dir);

// Configures dir/examples/cmake into buildDir with Ninja, finding twofold under prefix.
e2e::RunResult ConfigureExample(const std::string& dir, const std::string& buildDir,
                                const std::string& prefix);

// This build tree installed into a temporary prefix, once for each test suite that uses it.
class InstalledTool : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static std::string Prefix();

private:
    static std::unique_ptr<e2e::TempDir> prefix_;
    static std::string installError_;
};

}  // namespace package
