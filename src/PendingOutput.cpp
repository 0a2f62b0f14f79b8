#include "PendingOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "BlockWriter.h"
#include "WriteIfChanged.h"

namespace {

// As the system counts the links it follows in one path.
constexpr int kMaxLinkHops = 40;
// Room for the temporary's prefix and suffix within the longest file name.
constexpr std::size_t kMaxBaseInTempName = 200;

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

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

PendingOutput::PendingOutput(std::string name) : name_(std::move(name)) {}

PendingOutput::~PendingOutput() {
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
    const int fd = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return Failure{Step::Open, errno};
    }
    const bool written = BlockWriter::WriteAll(fd, blocks);
    const int writeError = errno;
    if (::close(fd) != 0 && written) {
        return Failure{Step::Write, errno};
    }
    if (!written) {
        return Failure{Step::Write, writeError};
    }
    return std::nullopt;
}

std::optional<PendingOutput::Failure> PendingOutput::WriteTemporary(
    const std::vector<std::string_view>& blocks, const struct stat* existing) {
    std::string path =
        FolderOf(target_) + "." + BaseOf(target_).substr(0, kMaxBaseInTempName) + ".twofold-XXXXXX";
    const int fd = TempFiles::Create(path, slot_);
    if (fd < 0) {
        slot_ = -1;
        return Failure{Step::Open, errno};
    }
    // The new file takes the place of the old one, so it takes its owner and mode too. A
    // change of owner may fail for an ordinary user; the mode is what matters.
    if (existing != nullptr &&
        (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid())) {
        [[maybe_unused]] const int ignored = ::fchown(fd, existing->st_uid, existing->st_gid);
    }
    const mode_t mode = existing != nullptr ? existing->st_mode & 07777 : NewFileMode();
    if (::fchmod(fd, mode) != 0) {
        const int error = errno;
        ::close(fd);
        return Failure{Step::Open, error};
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
