// The whole program on a small file tree drawn from the input (see ToolScenario.h).
//
// Each run forks and calls the program's own main in the child, because the program ends
// every failure by quick_exit and keeps its state in statics. The coverage counters that the
// child bumps are copied back through shared memory when it ends, by either road, so that the
// fuzzer learns from the code the child ran as if it had run in this process.

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "SharedCoverage.h"
#include "ToolScenario.h"

// The program's main, compiled into this target under another name.
int TwofoldMain(int argc, char** argv);

namespace {

constexpr int kRunTimeoutMs = 10000;

[[noreturn]] void Die(const std::string& what) {
    std::fprintf(stderr, "tool fuzzer: %s: %s\n", what.c_str(), std::strerror(errno));
    std::abort();
}

struct Sandbox {
    std::string root;
    std::string work;
    std::string outFile;
    std::string errFile;
};

// Made once and never destroyed: the exit handler that removes the folder needs it.
const Sandbox& GetSandbox() {
    static const Sandbox* const sandbox = [] {
        char pattern[] = "/tmp/twofold-fuzz-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            Die("mkdtemp");
        }
        auto* made = new Sandbox;
        made->root = pattern;
        made->work = fuzzprops::WorkFolderBelow(made->root);
        made->outFile = made->root + "/stdout";
        made->errFile = made->root + "/stderr";
        if (!sharedcoverage::Init()) {
            std::fprintf(stderr, "tool fuzzer: the child's coverage is not shared\n");
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(GetSandbox().root, ignored);
        });
        return made;
    }();
    return *sandbox;
}

void ResetWorkFolder(const Sandbox& sandbox) {
    std::error_code error;
    std::filesystem::remove_all(sandbox.root + "/1", error);
    std::filesystem::create_directories(sandbox.work, error);
    if (error) {
        Die("cannot create " + sandbox.work);
    }
}

void RedirectOrDie(const std::string& file, int target) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::dup2(fd, target) < 0) {
        ::_exit(120);
    }
    ::close(fd);
}

[[noreturn]] void RunChild(const Sandbox& sandbox, std::vector<std::string> args) {
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull < 0 || ::dup2(devNull, STDIN_FILENO) < 0 || ::chdir(sandbox.work.c_str()) != 0) {
        ::_exit(120);
    }
    RedirectOrDie(sandbox.outFile, STDOUT_FILENO);
    RedirectOrDie(sandbox.errFile, STDERR_FILENO);
    // Every failure of the program ends in quick_exit; the counters must be saved on that
    // road too.
    std::at_quick_exit(sharedcoverage::SaveFromChild);

    args.insert(args.begin(), "twofold");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const int status = TwofoldMain(static_cast<int>(args.size()), argv.data());
    std::cout.flush();
    std::cerr.flush();
    sharedcoverage::SaveFromChild();
    ::_exit(status);
}

// Waits for the child, killing it after the deadline. Fills the ending into `outcome`.
void AwaitChild(pid_t child, fuzzprops::ToolOutcome& outcome) {
    const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    if (pidFd < 0) {
        Die("pidfd_open");
    }
    pollfd ready{pidFd, POLLIN, 0};
    int polled;
    do {
        polled = ::poll(&ready, 1, kRunTimeoutMs);
    } while (polled < 0 && errno == EINTR);
    ::close(pidFd);
    if (polled == 0) {
        outcome.timedOut = true;
        ::kill(child, SIGKILL);
    }
    int waitStatus = 0;
    while (::waitpid(child, &waitStatus, 0) < 0) {
        if (errno != EINTR) {
            Die("waitpid");
        }
    }
    outcome.exited = WIFEXITED(waitStatus) && !outcome.timedOut;
    outcome.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    outcome.signal = WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Sandbox& sandbox = GetSandbox();
    ResetWorkFolder(sandbox);
    const fuzzprops::ToolScenario scenario =
        fuzzprops::ScenarioFromBytes({reinterpret_cast<const char*>(data), size}, sandbox.work);
    fuzzprops::PlantScenario(scenario, sandbox.work);

    sharedcoverage::ClearSaved();
    const pid_t child = ::fork();
    if (child < 0) {
        Die("fork");
    }
    if (child == 0) {
        RunChild(sandbox, scenario.args);
    }
    fuzzprops::ToolOutcome outcome;
    AwaitChild(child, outcome);
    sharedcoverage::TakeFromChild();

    outcome.out = ReadWhole(sandbox.outFile);
    outcome.err = ReadWhole(sandbox.errFile);
    const std::string failure = fuzzprops::CheckToolOutcome(scenario, outcome, sandbox.work);
    if (!failure.empty()) {
        std::fprintf(stderr, "property broken: %s\n--- arguments:", failure.c_str());
        for (const std::string& arg : scenario.args) {
            std::fprintf(stderr, " [%s]", arg.c_str());
        }
        std::fprintf(stderr, "\n--- stdout:\n%s\n--- stderr:\n%s\n", outcome.out.c_str(),
                     outcome.err.c_str());
        std::abort();
    }
    return 0;
}
