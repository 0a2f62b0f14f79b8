#include "PendingOutput.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <utility>
#include <vector>

#include "BlockWriter.h"
#include "WriteIfChanged.h"

namespace {

// As the system counts the links it follows in one path.
constexpr int kMaxLinkHops = 40;
// Room for the temporary's prefix and suffix within the longest file name.
constexpr std::size_t kMaxBaseInTempName = 200;
constexpr std::size_t kCopyBytes = 64 * 1024;

std::string FolderOf(const std::string& path) {
    return path.substr(0, path.rfind('/') + 1);
}

std::string BaseOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// Follows symbolic links at the end of the name, also to a file that does not exist yet.
std::optional<std::string> FollowLinks(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : FolderOf(path) + target;
    }
    errno = ELOOP;
    return std::nullopt;
}

// Writes straight into the target (see WriteInPlace); `write` writes the bytes to the
// descriptor it is given, false with errno set when it fails.
template <typename Write>
std::optional<PendingOutput::Failure> IntoPlace(const std::string& target, Write write) {
    using Step = PendingOutput::Step;
    const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return PendingOutput::Failure{Step::Open, errno};
    }
    const bool written = write(fd);
    const int writeError = errno;
    if (::close(fd) != 0 && written) {
        return PendingOutput::Failure{Step::Write, errno};
    }
    if (!written) {
        return PendingOutput::Failure{Step::Write, writeError};
    }
    return std::nullopt;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

PendingOutput::PendingOutput(std::string name) : name_(std::move(name)) {}

PendingOutput::~PendingOutput() {
    if (streamFd_ >= 0) {
        ::close(streamFd_);
    }
    if (slot_ >= 0) {
        TempFiles::Remove(slot_);
    }
}

std::optional<PendingOutput::Failure> PendingOutput::Prepare(
    const std::vector<std::string_view>& blocks, bool keepIdentical) {
    const std::optional<std::string> target = FollowLinks(name_);
    if (!target) {
        return Failure{Step::Open, errno};
    }
    target_ = *target;
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) != 0) {
        if (errno != ENOENT) {
            return Failure{Step::Open, errno};
        }
        return WriteTemporary(blocks, nullptr);
    }
    if (S_ISDIR(existing.st_mode)) {
        return Failure{Step::Open, EISDIR};
    }
    if (keepIdentical && WriteIfChanged::HoldsExactly(target_, blocks)) {
        return std::nullopt;
    }
    // Replacing needs only the folder's permission; the file's own must not be bypassed.
    if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
        return Failure{Step::Open, errno};
    }
    if (!S_ISREG(existing.st_mode)) {
        return WriteInPlace(blocks);
    }
    return WriteTemporary(blocks, &existing);
}

std::optional<PendingOutput::Failure> PendingOutput::WriteInPlace(
    const std::vector<std::string_view>& blocks) const {
    return IntoPlace(target_, [&blocks](int fd) { return BlockWriter::WriteAll(fd, blocks); });
}

int PendingOutput::CreateTemporary() {
    std::string path =
        FolderOf(target_) + "." + BaseOf(target_).substr(0, kMaxBaseInTempName) + ".twofold-XXXXXX";
    const int fd = TempFiles::Create(path, slot_);
    if (fd < 0) {
        slot_ = -1;
    }
    return fd;
}

std::optional<PendingOutput::Failure> PendingOutput::TakeModeOf(int fd,
                                                                const struct stat* existing) {
    // The new file takes the place of the old one, so it takes its owner and mode too. A
    // change of owner may fail for an ordinary user; the mode is what matters.
    if (existing != nullptr &&
        (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid())) {
        [[maybe_unused]] const int ignored = ::fchown(fd, existing->st_uid, existing->st_gid);
    }
    const mode_t mode = existing != nullptr ? existing->st_mode & 07777 : NewFileMode();
    if (::fchmod(fd, mode) != 0) {
        return Failure{Step::Open, errno};
    }
    return std::nullopt;
}

std::optional<PendingOutput::Failure> PendingOutput::WriteTemporary(
    const std::vector<std::string_view>& blocks, const struct stat* existing) {
    const int fd = CreateTemporary();
    if (fd < 0) {
        return Failure{Step::Open, errno};
    }
    if (std::optional<Failure> failure = TakeModeOf(fd, existing)) {
        ::close(fd);
        return failure;
    }
    if (!BlockWriter::WriteAll(fd, blocks)) {
        const int error = errno;
        ::close(fd);
        return Failure{Step::Write, error};
    }
    if (::close(fd) != 0) {
        return Failure{Step::Write, errno};
    }
    return std::nullopt;
}

bool PendingOutput::Begin() {
    const std::optional<std::string> target = FollowLinks(name_);
    if (!target) {
        return false;
    }
    struct stat existing {};
    if (::stat(target->c_str(), &existing) != 0) {
        if (errno != ENOENT) {
            return false;
        }
    } else if (!S_ISREG(existing.st_mode) ||
               ::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0) {
        return false;
    }
    target_ = *target;
    streamFd_ = CreateTemporary();
    return streamFd_ >= 0;
}

int PendingOutput::WriteHoldingFileSizeSignal(int fd, std::string_view bytes) {
    sigset_t fileSize;
    sigemptyset(&fileSize);
    sigaddset(&fileSize, SIGXFSZ);
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &fileSize, &before);
    const int error = BlockWriter::WriteAll(fd, {bytes}) ? 0 : errno;
    if (error != 0) {
        const timespec noWait{0, 0};
        while (::sigtimedwait(&fileSize, nullptr, &noWait) == SIGXFSZ) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return error;
}

void PendingOutput::Append(std::string_view bytes) {
    if (streamFd_ < 0 || appendError_ != 0) {
        return;
    }
    // Finish raises a held-back SIGXFSZ where the whole output would have been written, so
    // the run ends at the same point as without streaming.
    appendError_ = WriteHoldingFileSizeSignal(streamFd_, bytes);
}

std::optional<PendingOutput::Failure> PendingOutput::Finish(bool keepIdentical) {
    const int fd = std::exchange(streamFd_, -1);
    // A failure from here on leaves the temporary to the destructor; the descriptor is closed.
    struct Closer {
        int fd;
        ~Closer() {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    } closer{fd};
    const std::optional<std::string> target = FollowLinks(name_);
    if (!target) {
        return Failure{Step::Open, errno};
    }
    // Should a link have come to lead elsewhere meanwhile, the rename goes there.
    target_ = *target;
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        return Failure{Step::Open, errno};
    }
    if (exists && S_ISDIR(existing.st_mode)) {
        return Failure{Step::Open, EISDIR};
    }
    if (exists && keepIdentical && appendError_ == 0 && WriteIfChanged::HoldsExactly(target_, fd)) {
        TempFiles::Remove(std::exchange(slot_, -1));
        return std::nullopt;
    }
    if (exists && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
        return Failure{Step::Open, errno};
    }
    if (appendError_ != 0) {
        if (appendError_ == EFBIG) {
            ::raise(SIGXFSZ);
        }
        return Failure{Step::Write, appendError_};
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        // A rename would replace the node itself: the bytes go into it, and the temporary goes.
        std::optional<Failure> failure = CopyInPlace(fd);
        TempFiles::Remove(std::exchange(slot_, -1));
        return failure;
    }
    if (std::optional<Failure> failure = TakeModeOf(fd, exists ? &existing : nullptr)) {
        return failure;
    }
    closer.fd = -1;
    if (::close(fd) != 0) {
        return Failure{Step::Write, errno};
    }
    return std::nullopt;
}

std::optional<PendingOutput::Failure> PendingOutput::CopyInPlace(int streamed) const {
    return IntoPlace(target_, [streamed](int fd) {
        std::vector<char> buffer(kCopyBytes);
        for (off_t at = 0;;) {
            const ssize_t got = ::pread(streamed, buffer.data(), buffer.size(), at);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return got == 0;
            }
            if (!BlockWriter::WriteAll(
                    fd, {std::string_view(buffer.data(), static_cast<std::size_t>(got))})) {
                return false;
            }
            at += got;
        }
    });
}

int PendingOutput::Commit() {
    if (slot_ < 0) {
        return 0;
    }
    const int error = TempFiles::RenameOnto(slot_, target_);
    if (error == 0) {
        slot_ = -1;
    }
    return error;
}

int PendingOutput::WriteWhole(const std::string& name, std::string_view text) {
    PendingOutput output(name);
    if (std::optional<Failure> failure = output.Prepare({text}, false)) {
        return failure->error;
    }
    return output.Commit();
}
