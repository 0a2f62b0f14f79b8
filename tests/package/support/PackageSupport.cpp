/*
 * Runs a user's programs and reads the tool's own outputs for the package tests. RunCommand starts
 * each program through env with a five-minute timeout, and the version and unpacking helpers build
 * on it or on e2e::RunProgram. HelpOptions and HelpExitStatuses both read their lines through
 * HelpSection. InstalledTool installs the build tree into a temporary prefix once in
 * SetUpTestSuite; every test's SetUp then stops if that install failed, and Prefix is valid only
 * between suite setup and teardown.
 */
#include "support/PackageSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

namespace package {

e2e::RunResult RunCommand(const std::vector<std::string>& args, const std::string& workDir) {
    e2e::RunOptions options;
    options.timeout = std::chrono::minutes(5);
    // Going through env lets args open with NAME=value settings before the program, as callers
    // pass MANWIDTH or XDG_DATA_DIRS.
    e2e::RunResult run = e2e::RunProgram("/usr/bin/env", args, workDir, options);
    EXPECT_TRUE(run.exited) << args.front() << ": " << run.Describe();
    return run;
}

namespace {

// The lines of one section of the help text: those after the line `title`, up to the next
// line that starts in the first column.
std::vector<std::string> HelpSection(const std::string& help, const std::string& title) {
    std::istringstream lines(help);
    std::vector<std::string> section;
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        // Checked before pushing, so the unindented line that closes the section is left out;
        // empty lines inside it are kept.
        if (inside && !line.empty() && line.front() != ' ') {
            break;
        }
        if (inside) {
            section.push_back(line);
        }
        // Set only after the title line is handled, so the title itself never enters the section.
        inside = inside || line == title;
    }
    return section;
}

}  // namespace

std::vector<std::string> HelpOptions(const std::string& help) {
    // An option line starts with two blanks and a dash; its names come first, each followed
    // by its value placeholders in capitals ("-I, --include-dir DIR...").
    static const std::regex placeholder(R"([A-Z][A-Z0-9_.=\[\]]*,?)");
    std::vector<std::string> options;
    for (const std::string& line : HelpSection(help, "Options:")) {
        if (line.rfind("  -", 0) != 0) {
            continue;
        }
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            // For "  -o, --out FILE  Write to FILE", "-o," gives "-o", then "--out" follows and
            // FILE matches the placeholder; "Write" matches neither, so the line ends there.
            if (word.front() == '-') {
                if (word.back() == ',') {
                    word.pop_back();
                }
                options.push_back(word);
            } else if (!std::regex_match(word, placeholder)) {
                break;
            }
        }
    }
    return options;
}

std::vector<std::string> HelpExitStatuses(const std::string& help) {
    // Only the digits after the two leading blanks are kept; indented lines of another shape are
    // skipped.
    static const std::regex statusLine(R"(  ([0-9]+) .*)");
    std::vector<std::string> statuses;
    for (const std::string& line : HelpSection(help, "Exit status:")) {
        std::smatch match;
        if (std::regex_match(line, match, statusLine)) {
            statuses.push_back(match[1]);
        }
    }
    return statuses;
}

std::string ManPageVersion(const std::string& manSource) {
    // Group 2 is the text after "twofold " inside the quoted .TH field; no such line gives "".
    static const std::regex titleLine(R"re((^|\n)\.TH [^\n]*"twofold ([^"\n]+)")re");
    std::smatch match;
    return std::regex_search(manSource, match, titleLine) ? match[2].str() : std::string();
}

std::string VersionOf(const std::string& binary) {
    const e2e::RunResult run = e2e::RunProgram(binary, {"--version"}, "/");
    const std::string prefix = "twofold ";
    // The prefix check fails on empty output, so back() is never reached on an empty string.
    if (!run.exited || run.status != 0 || run.out.rfind(prefix, 0) != 0 || run.out.back() != '\n') {
        ADD_FAILURE() << binary << " --version: " << run.Describe() << "\n" << run.out;
        return "";
    }
    // "twofold 1.2.3\n" gives substr(8, 14 - 8 - 1), that is "1.2.3".
    return run.out.substr(prefix.size(), run.out.size() - prefix.size() - 1);
}

std::string Gunzip(const std::string& path) {
    const e2e::RunResult run = RunCommand({"gzip", "-d", "-c", path}, "/");
    EXPECT_EQ(run.status, 0) << path << ": " << run.err;
    return run.status == 0 ? run.out : "";
}

std::string CompletionLoadedFrom(const std::string& dataDir) {
    // The user's own completion folder is pointed nowhere, so only dataDir can answer.
    const e2e::RunResult run = RunCommand(
        {"XDG_DATA_DIRS=" + dataDir, "BASH_COMPLETION_USER_DIR=/nonexistent", "bash", "-c",
         "source /usr/share/bash-completion/bash_completion && __load_completion twofold && "
         "complete -p twofold"},
        "/");
    // Only standard output is returned; when the loader finds nothing, the && chain stops before
    // complete -p and the result is "".
    return run.out;
}

void CopyExamples(const std::string& dir) {
    const std::filesystem::path examples = std::filesystem::path(TWOFOLD_SOURCE_DIR) / "examples";
    std::filesystem::create_directories(dir + "/examples");
    for (const char* folder : {"cmake", "geometry"}) {
        std::filesystem::copy(examples / folder, dir + "/examples/" + folder,
                              std::filesystem::copy_options::recursive);
    }
}

e2e::RunResult ConfigureExample(const std::string& dir, const std::string& buildDir,
                                const std::string& prefix) {
    return RunCommand({"cmake", "-S", dir + "/examples/cmake", "-B", buildDir, "-G", "Ninja",
                       "-DCMAKE_PREFIX_PATH=" + prefix},
                      dir);
}

std::unique_ptr<e2e::TempDir> InstalledTool::prefix_;
std::string InstalledTool::installError_;

void InstalledTool::SetUpTestSuite() {
    prefix_ = std::make_unique<e2e::TempDir>();
    const e2e::RunResult installed =
        RunCommand({"cmake", "--install", TWOFOLD_BUILD_DIR, "--prefix", prefix_->Path()}, "/");
    // The install's combined output is kept for the failure message; "" means it succeeded.
    installError_ = installed.status == 0 ? "" : installed.out + installed.err;
}

void InstalledTool::TearDownTestSuite() {
    prefix_.reset();
}

void InstalledTool::SetUp() {
    // Runs before each test, so every test of the suite fails at once after a failed install.
    ASSERT_EQ(installError_, "");
}

std::string InstalledTool::Prefix() {
    return prefix_->Path();
}

}  // namespace package
