/*
 * Starts the binary with fork and execv, with stdin from /dev/null and stdout and stderr on two
 * pipes (or stdout on /dev/full). It drains both pipes with poll until they close or the deadline
 * passes, then reaps the child and records how it ended. Everything the child uses (argv,
 * descriptors, options) is built before fork, so the child only calls dup2, chdir, sigaction,
 * setrlimit and execv. Fd keeps each descriptor owned, so every path out of RunProgram, thrown or
 * not, closes them. The rest sets up and inspects fixture trees in temporary directories.
 */
#include "support/ToolRun.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace e2e {
namespace {

std::runtime_error SystemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// Owns one file descriptor; closes it once.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int Get() const { return fd_; }
    // Closes the descriptor held before taking the new one, so reusing an Fd never leaks.
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    void Close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_ = -1;
};

void MakePipe(Fd& readEnd, Fd& writeEnd) {
    int fds[2];
    // O_CLOEXEC keeps both ends out of the executed program; only the copies dup2 makes onto 0, 1
    // and 2 survive, since dup2 clears the flag.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throw SystemError("pipe2");
    }
    readEnd.Reset(fds[0]);
    writeEnd.Reset(fds[1]);
}

// Only async-signal-safe calls from here on: the child of fork.
[[noreturn]] void ChildFail(const char* what) {
    // errno is saved first so the reported reason is the failed call's own. Exit status 127 marks
    // a child that never reached the program.
    const int error = errno;
    const char* reason = std::strerror(error);
    (void)!::write(STDERR_FILENO, "e2e child: ", 11);
    (void)!::write(STDERR_FILENO, what, std::strlen(what));
    (void)!::write(STDERR_FILENO, ": ", 2);
    (void)!::write(STDERR_FILENO, reason, std::strlen(reason));
    (void)!::write(STDERR_FILENO, "\n", 1);
    ::_exit(127);
}

[[noreturn]] void RunChild(int stdinFd, int stdoutFd, int stderrFd, const char* workDir,
                           const RunOptions& options, const char* binary, char* const* argv) {
    // Redirecting before chdir lets a chdir failure reach the captured stderr. With oneStream,
    // stderr shares stdout's target, which is /dev/full when that option is also set.
    if (::dup2(stdinFd, STDIN_FILENO) < 0 || ::dup2(stdoutFd, STDOUT_FILENO) < 0 ||
        ::dup2(options.oneStream ? stdoutFd : stderrFd, STDERR_FILENO) < 0) {
        ChildFail("dup2");
    }
    if (::chdir(workDir) != 0) {
        ChildFail("chdir");
    }
    // An ignored signal stays ignored across execv, so a write past the limit fails with EFBIG
    // instead of ending the tool.
    if (options.fileSizeLimit) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        if (::sigaction(SIGXFSZ, &ignore, nullptr) != 0) {
            ChildFail("sigaction");
        }
        // Soft and hard limits are equal, so the tool cannot raise either.
        const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ChildFail("setrlimit");
        }
    }
    if (options.memoryLimit) {
        const rlimit limit{*options.memoryLimit, *options.memoryLimit};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) {
            ChildFail("setrlimit");
        }
    }
    ::execv(binary, argv);
    // Reached only when execv itself fails.
    ChildFail("execv");
}

// Reads both pipes until both are closed or the deadline passes. Gives false on timeout.
bool Drain(Fd& outFd, Fd& errFd, std::string& out, std::string& err,
           std::chrono::milliseconds timeout) {
    // One deadline for the whole drain: time spent reading is taken off each next poll.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[4096];
    while (outFd.Get() >= 0 || errFd.Get() >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // A closed stream has fd -1, which poll ignores, so it reports no events and is skipped
        // below.
        pollfd fds[2] = {{outFd.Get(), POLLIN, 0}, {errFd.Get(), POLLIN, 0}};
        const int ready =
            ::poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw SystemError("poll");
        }
        Fd* owners[2] = {&outFd, &errFd};
        std::string* sinks[2] = {&out, &err};
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                owners[i]->Close();
            }
        }
    }
    return true;
}

}  // namespace

TempDir::TempDir() {
    // mkdtemp replaces the six X with a unique suffix and creates the folder with owner-only
    // permissions.
    char pattern[] = "/tmp/twofold-e2e-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        throw SystemError("mkdtemp");
    }
    // Resolving links makes Path match the child's getcwd, which matters when /tmp is itself a
    // link.
    char* resolved = ::realpath(pattern, nullptr);
    if (resolved == nullptr) {
        // The error text is built before remove_all, which could change errno.
        const auto error = SystemError("realpath");
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
        throw error;
    }
    path_ = resolved;
    std::free(resolved);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteTree(const std::string& root, const std::vector<FixtureFile>& files) {
    for (const FixtureFile& file : files) {
        const std::filesystem::path relative(file.path);
        // Only empty and absolute paths are refused; nested paths get their folders created below.
        if (file.path.empty() || relative.is_absolute()) {
            throw std::runtime_error("fixture path must be relative: '" + file.path + "'");
        }
        const std::filesystem::path target = std::filesystem::path(root) / relative;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream stream(target, std::ios::binary | std::ios::trunc);
        stream.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        stream.close();
        // The check comes after close, so a failure while flushing is caught as well.
        if (!stream) {
            throw std::runtime_error("cannot write fixture file " + target.string());
        }
    }
}

std::optional<std::string> ReadBytes(const std::string& path) {
    struct stat info {};
    // A directory opens as a stream too; only a regular file has bytes to compare.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    // Only bad counts: reading everything sets eof and may set fail, as for an empty file, which
    // gives "".
    if (stream.bad()) {
        return std::nullopt;
    }
    return bytes.str();
}

bool Exists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a dangling link still exists.
    return ::lstat(path.c_str(), &info) == 0;
}

std::string RunResult::Describe() const {
    std::ostringstream text;
    // The timeout is tested first: a killed run has exited false, and a normal exit after the
    // deadline is reported as a timeout too.
    if (timedOut) {
        text << "did not finish in time and was killed";
    } else if (exited) {
        text << "exit status " << status;
    } else if (signal != 0) {
        text << "killed by signal " << signal << " (" << ::strsignal(signal) << ")";
    } else {
        text << "ended in an unknown way";
    }
    return text.str();
}

namespace {

// A run under a wrapper such as valgrind takes many times longer.
constexpr int kWrappedSlowdown = 20;

// The command that TWOFOLD_E2E_WRAPPER names, split at blanks, its program found on PATH;
// empty when the variable is unset or the binary is not the tool (compilers and the programs
// they build run as they are).
std::vector<std::string> WrapperCommand(const std::string& binary) {
    std::vector<std::string> words;
    // For a bare name, rfind gives npos and the + 1 wraps to 0, so the whole string is compared.
    // Only a file named exactly twofold is wrapped.
    const std::size_t nameStart = binary.rfind('/') + 1;
    if (binary.compare(nameStart, std::string::npos, "twofold") != 0) {
        return words;
    }
    const char* wrapper = std::getenv("TWOFOLD_E2E_WRAPPER");
    std::istringstream text(wrapper != nullptr ? wrapper : "");
    for (std::string word; text >> word;) {
        words.push_back(word);
    }
    // Words are split at whitespace with no quoting. A first word holding '/' is used as written.
    if (words.empty() || words.front().find('/') != std::string::npos) {
        return words;
    }
    // execv does not search PATH, and the child may not allocate to do it.
    const char* path = std::getenv("PATH");
    // Falls back to /usr/bin:/bin when PATH is unset. The first executable match replaces the
    // first word.
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/" + words.front();
        if (::access(candidate.c_str(), X_OK) == 0) {
            words.front() = candidate;
            return words;
        }
    }
    // Thrown in the parent before fork, so a bad wrapper fails the test instead of turning into an
    // exit 127.
    throw std::runtime_error("TWOFOLD_E2E_WRAPPER: " + words.front() + " is not on PATH");
}

}  // namespace

RunResult RunProgram(const std::string& binary, const std::vector<std::string>& args,
                     const std::string& workDir, const RunOptions& options) {
    // Everything the child needs is prepared before fork: it may not allocate.
    std::vector<std::string> storage = WrapperCommand(binary);
    RunOptions effective = options;
    if (!storage.empty()) {
        // With the 30000 ms default, a wrapped run gets 600000 ms.
        effective.timeout *= kWrappedSlowdown;
    }
    storage.push_back(binary);
    storage.insert(storage.end(), args.begin(), args.end());
    // The argv pointers point into storage's strings, so storage must not change from here on.
    // argv[0] is the wrapper when there is one.
    std::vector<char*> argv;
    argv.reserve(storage.size() + 1);
    for (std::string& arg : storage) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    // stdin from /dev/null makes any read by the tool see end of input at once instead of waiting.
    Fd devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (devNull.Get() < 0) {
        throw SystemError("open /dev/null");
    }
    Fd outRead, outWrite, errRead, errWrite;
    MakePipe(outRead, outWrite);
    MakePipe(errRead, errWrite);
    Fd full;
    // The stdout pipe is still made; its write end closes on exec, so Drain soon sees that stream
    // end.
    if (options.stdoutToFullDevice) {
        full.Reset(::open("/dev/full", O_WRONLY | O_CLOEXEC));
        if (full.Get() < 0) {
            throw SystemError("open /dev/full");
        }
    }

    // A child reaching RunChild never returns from it: it becomes the tool or exits 127.
    const pid_t child = ::fork();
    if (child < 0) {
        throw SystemError("fork");
    }
    if (child == 0) {
        // effective, not options, so the stretched timeout also reaches the child's copy; only the
        // limits and oneStream are read there.
        RunChild(devNull.Get(), full.Get() >= 0 ? full.Get() : outWrite.Get(), errWrite.Get(),
                 workDir.c_str(), effective, storage.front().c_str(), argv.data());
    }
    // Our copies of the write ends must go, or the reads would never see the end.
    outWrite.Close();
    errWrite.Close();
    devNull.Close();

    RunResult result;
    // Output read before a timeout is kept, for the failure message.
    result.timedOut = !Drain(outRead, errRead, result.out, result.err, effective.timeout);
    if (result.timedOut) {
        ::kill(child, SIGKILL);
    }
    // waitpid is repeated on EINTR; after a SIGKILL this reaps the killed child.
    int waitStatus = 0;
    while (::waitpid(child, &waitStatus, 0) < 0) {
        if (errno != EINTR) {
            throw SystemError("waitpid");
        }
    }
    if (WIFEXITED(waitStatus)) {
        // exited stays false after a timeout even if the process did exit, so callers that check
        // exited fail; status is still recorded.
        result.exited = !result.timedOut;
        result.status = WEXITSTATUS(waitStatus);
    } else if (WIFSIGNALED(waitStatus)) {
        result.signal = WTERMSIG(waitStatus);
    }
    return result;
}

std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    // The iterator never lists . or .., and names sort by byte value.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::size_t CountOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search resumes past each match: "aaaa" holds "aa" twice.
    for (auto at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

void Touch(const std::string& path) {
    // The clock of file_time_type gives "now" in the type that last_write_time takes.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now());
}

}  // namespace e2e
