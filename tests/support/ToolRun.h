#pragma once

// Helpers for running the real binary on a small file tree in a throw-away directory.

#include <sys/resource.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// One file of a fixture tree: a path relative to the tree's root and its exact bytes.
struct FixtureFile {
    std::string path;
    std::string bytes;
};

// A fresh directory under /tmp, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Resolved through symbolic links, so it matches what the child's getcwd reports.
    const std::string& Path() const { return path_; }
    std::string Join(const std::string& relative) const { return path_ + "/" + relative; }

private:
    std::string path_;
};

// Writes every file below root, creating the folders on the way. Throws on failure.
void WriteTree(const std::string& root, const std::vector<FixtureFile>& files);

// The whole file as bytes, or nothing when it cannot be read as a regular file.
std::optional<std::string> ReadBytes(const std::string& path);

// Whether anything (file, folder, link) exists under that name.
bool Exists(const std::string& path);

// The names in a folder (hidden ones included), sorted; not recursive.
std::vector<std::string> ListFolder(const std::string& folder);

struct RunOptions {
    // RLIMIT_FSIZE in bytes for the child; SIGXFSZ is ignored there so a write past it
    // fails with EFBIG instead of killing the process.
    std::optional<rlim_t> fileSizeLimit;
    std::chrono::milliseconds timeout{30000};
    // Standard error goes into the pipe of standard output, as with 2>&1: both streams
    // arrive in `out`, in the order the child wrote them.
    bool oneStream = false;
    // Standard output goes to /dev/full, where every write fails with ENOSPC.
    bool stdoutToFullDevice = false;
    // RLIMIT_AS in bytes for the child: an allocation past it fails.
    std::optional<rlim_t> memoryLimit;
};

struct RunResult {
    std::string out;
    std::string err;
    bool exited = false;  // ended through exit or return from main
    int status = -1;      // exit status when exited
    int signal = 0;       // the terminating signal when killed by one
    bool timedOut = false;

    // How the process ended, for failure messages.
    std::string Describe() const;
};

// Runs binary with args (argv[0] is the binary itself) in workDir, stdin from /dev/null,
// stdout and stderr captured separately. No shell is involved. Throws when the process
// cannot be started at all.
//
// When the environment variable TWOFOLD_E2E_WRAPPER holds a command (for example
// "valgrind --error-exitcode=99 --leak-check=full -q") and the binary is the tool (its file
// is named twofold), the tool runs under that command, with its timeout stretched.
RunResult RunProgram(const std::string& binary, const std::vector<std::string>& args,
                     const std::string& workDir, const RunOptions& options = {});

bool Contains(const std::string& text, const std::string& part);

// How often part occurs in text, without overlaps.
std::size_t CountOf(const std::string& text, const std::string& part);

// Marks a file as changed now, as an editor saving it would.
void Touch(const std::string& path);

}  // namespace e2e
