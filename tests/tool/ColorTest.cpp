// Colour on standard error: the prefixes of failure and warning lines are painted on a
// terminal and plain anywhere else, as NO_COLOR and --color decide. The terminal is a
// pseudo-terminal that only standard error is connected to.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/ToolCase.h"
#include "support/ToolRun.h"

namespace {

// ANSI select-graphic-rendition codes: bold red for failure prefixes, bold magenta for the warning
// prefix, then a reset.
const std::string kRed = "\x1b[1;31m";
const std::string kMagenta = "\x1b[1;35m";
const std::string kPlain = "\x1b[0m";

// status stays -1 unless the child is reaped and exited normally. err holds every byte read from
// the terminal's master side.
struct TerminalRun {
    std::string err;
    int status = -1;
};

// Runs the tool in workDir with standard error on a pseudo-terminal (raw, so line feeds stay
// as they are) and standard output on /dev/null. noColor: the value of NO_COLOR, or unset.
TerminalRun RunOnTerminal(const std::vector<std::string>& args, const std::string& workDir,
                          const std::optional<std::string>& noColor) {
    // The settings given to openpty apply to the terminal before the child opens it, so no output
    // processing touches the bytes.
    struct termios raw {};
    ::cfmakeraw(&raw);
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0) {
        ADD_FAILURE() << "openpty: " << std::strerror(errno);
        return {};
    }
    // argv points into argvTexts, which is not changed afterwards, so the pointers stay valid up
    // to execv. execv needs the final null entry.
    std::vector<std::string> argvTexts = {TWOFOLD_BINARY};
    argvTexts.insert(argvTexts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& text : argvTexts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    // Only standard error gets the terminal, so the tool sees a terminal there alone. Setup
    // failure exits with 120 and a failed execv with 121, so either shows up as a wrong status.
    if (child == 0) {
        ::close(master);
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull < 0 || ::dup2(devNull, STDIN_FILENO) < 0 ||
            ::dup2(devNull, STDOUT_FILENO) < 0 || ::dup2(slave, STDERR_FILENO) < 0 ||
            ::chdir(workDir.c_str()) != 0) {
            ::_exit(120);
        }
        // NO_COLOR is set or removed in the child only, so the test process and the later rows
        // keep their own environment.
        if (noColor) {
            ::setenv("NO_COLOR", noColor->c_str(), 1);
        } else {
            ::unsetenv("NO_COLOR");
        }
        ::execv(argv[0], argv.data());
        ::_exit(121);
    }
    ::close(slave);
    // The parent closed its copy of the slave, so the read fails once the child's side closes and
    // does not block. A silence of 30 seconds ends the loop with a test failure.
    TerminalRun run;
    char buffer[4096];
    for (;;) {
        struct pollfd ready = {master, POLLIN, 0};
        if (::poll(&ready, 1, 30000) <= 0) {
            ADD_FAILURE() << "no end of output from the terminal";
            break;
        }
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0) {
            break;  // EIO once the child's side is closed
        }
        run.err.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(master);
    int status = 0;
    // A child killed by a signal, or a failed waitpid, leaves status at -1.
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    return run;
}

const std::vector<e2e::FixtureFile> kTree = {
    {"main.cpp", "#define X 1\n#include \"a.h\"\n#include \"gone.h\"\n"},
    {"a.h", "#ifdef X\nint a;\n#endif\n"},
};
const std::vector<std::string> kArgs = {"-q", "--warn-moved", "-i", "main.cpp"};
const std::string kWarning =
    " a.h is merged above the #define of X on line 1, which it tests; -D X=1 defines it for the "
    "whole merge [--warn-moved]\n";

// Only the "Fail!" and "warning:" prefixes are wrapped in colour; the messages and the
// "main.cpp:2: " location stay plain.
std::string Painted() {
    return kRed + "Fail!" + kPlain + " Unable to open ifilestream! Path: gone.h\n" + kRed +
           "Fail!" + kPlain + " Reason: No such file or directory\n" + kRed + "Fail!" + kPlain +
           " Included from: main.cpp:3\n" + "main.cpp:2: " + kMagenta + "warning:" + kPlain +
           kWarning;
}

// The same bytes as Painted() with every escape code removed.
std::string Plain() {
    return "Fail! Unable to open ifilestream! Path: gone.h\n"
           "Fail! Reason: No such file or directory\n"
           "Fail! Included from: main.cpp:3\n"
           "main.cpp:2: warning:" +
           kWarning;
}

TEST(Color, OnATerminalPrefixesArePaintedUnlessTurnedOff) {
    const e2e::TempDir dir;
    e2e::WriteTree(dir.Path(), kTree);
    // Appends the extra arguments to kArgs, so each row differs only in its --color setting.
    const auto with = [](std::vector<std::string> extra) {
        std::vector<std::string> args = kArgs;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::optional<std::string> noColor;
        std::string err;
    } rows[] = {
        {"auto on a terminal", kArgs, std::nullopt, Painted()},
        {"NO_COLOR set", kArgs, "1", Plain()},
        {"NO_COLOR empty counts as unset", kArgs, "", Painted()},
        {"never", with({"--color", "never"}), std::nullopt, Plain()},
        {"always over NO_COLOR", with({"--color", "always"}), "1", Painted()},
        {"auto follows NO_COLOR", with({"--color", "auto"}), "1", Plain()},
    };
    // --color always and never override NO_COLOR, while auto and the default follow it, and an
    // empty NO_COLOR counts as unset.
    for (const auto& row : rows) {
        const TerminalRun run = RunOnTerminal(row.args, dir.Path(), row.noColor);
        EXPECT_EQ(run.status, 0) << row.name;
        EXPECT_EQ(run.err, row.err) << row.name;
    }
}

TEST(Color, FailuresThatEndTheRunArePaintedToo) {
    const e2e::TempDir dir;
    // The directory is left empty: the unknown option ends the run with 255, the low byte of the
    // -1 failure status, before any file is read.
    const TerminalRun unknown = RunOnTerminal({"-i", "a.cpp", "-list"}, dir.Path(), std::nullopt);
    EXPECT_EQ(unknown.status, 255);
    EXPECT_EQ(unknown.err,
              kRed + "Fail!" + kPlain + " Unknown option: -list\nDid you mean --list?\n");
    // Found before the options are read, and still as --color asks.
    const TerminalRun never =
        RunOnTerminal({"--color", "never", "-frob"}, dir.Path(), std::nullopt);
    EXPECT_EQ(never.status, 255);
    EXPECT_EQ(never.err, "Fail! Unknown option: -frob\nRun twofold --help for the options.\n");
    // A lone -q passes the check, and the parser then fails because --in is missing. Its "Fatal
    // error:" prefix is painted like the failure prefixes.
    const TerminalRun parser = RunOnTerminal({"-q"}, dir.Path(), std::nullopt);
    EXPECT_EQ(parser.status, 14);
    EXPECT_EQ(parser.err, kRed + "Fatal error:" + kPlain +
                              " Missing required command-line parameter \"--in\"!\n");
}

// Into a pipe colour is asked for explicitly or not given at all.
TEST(Color, AlwaysPaintsIntoAPipeAndAutoDoesNot) {
    const e2e::TempDir dir;
    e2e::WriteTree(dir.Path(), kTree);
    // Output goes to a pipe here, not a terminal, so only the explicit always paints.
    std::vector<std::string> always = kArgs;
    always.insert(always.end(), {"--color", "always"});
    const e2e::RunResult painted = e2e::RunProgram(TWOFOLD_BINARY, always, dir.Path());
    EXPECT_EQ(painted.status, 0) << painted.Describe();
    EXPECT_EQ(painted.err, Painted());
    const e2e::RunResult plain = e2e::RunProgram(TWOFOLD_BINARY, kArgs, dir.Path());
    EXPECT_EQ(plain.status, 0) << plain.Describe();
    EXPECT_EQ(plain.err, Plain());
}

// While a trial of --suggest compiles, a terminal shows what is being compiled; the trial's
// result line then takes its place.
TEST(TerminalProgress, SuggestShowsEachTrialWhileItCompiles) {
    const e2e::TempDir dir;
    // fake.sh plays the compiler. It finds the argument ending in merged.cpp and fails with an
    // error in use.h when the header beside it still holds USE_MARK.
    e2e::WriteTree(
        dir.Path(),
        {{"main.cpp", "#include \"wrap.h\"\nint main() { return twice(Point{2}) - 4; }\n"},
         {"wrap.h", "#pragma once\nstruct Point { int x; };\n#include \"use.h\"\n"},
         {"use.h", "// USE_MARK\ninline int twice(Point p) { return 2 * p.x; }\n"},
         {"fake.sh",
          "for arg; do case \"$arg\" in *merged.cpp) source=\"$arg\";; esac; done\n"
          "if grep -q USE_MARK \"${source%.cpp}.h\"; then\n"
          "  echo \"use.h:2:17: error: 'Point' was not declared\" >&2\n  exit 1\nfi\n"}});
    const TerminalRun run = RunOnTerminal(
        {"--suggest", "-i", "main.cpp", "--compiler", "sh fake.sh"}, dir.Path(), std::nullopt);
    EXPECT_EQ(run.status, 0);
    // The progress line ends with a carriage return and an erase-to-end-of-line code, so the
    // result line is written over it. The expected text holds trial 1 only.
    EXPECT_EQ(run.err,
              "twofold: trial 1 of 12: compiling with --inline wrap.h...\r\x1b[K"
              "twofold: trial 1 of 12: --inline wrap.h: compiles and links\n");
}

}  // namespace
