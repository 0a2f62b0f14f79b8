#include "WriteIfChanged.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <numeric>

namespace {

// Owns a descriptor opened for reading.
class ReadFd {
public:
    explicit ReadFd(const std::string& fileName)
        : fd_(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)) {}
    ~ReadFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    ReadFd(const ReadFd&) = delete;
    ReadFd& operator=(const ReadFd&) = delete;

    int Get() const { return fd_; }

private:
    int fd_;
};

// Reads exactly buffer.size() bytes unless the file ends or fails first.
bool ReadExactly(int fd, char* buffer, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        buffer += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

bool WriteIfChanged::HoldsExactly(const std::string& fileName,
                                  const std::vector<std::string_view>& blocks) {
    const ReadFd file(fileName);
    struct stat info {};
    // Only a regular file can be left as it is; any doubt means "write it".
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    const std::size_t size =
        std::accumulate(blocks.begin(), blocks.end(), std::size_t{0},
                        [](std::size_t sum, std::string_view block) { return sum + block.size(); });
    if (static_cast<std::size_t>(info.st_size) != size) {
        return false;
    }
    std::array<char, 64 * 1024> buffer;
    for (std::string_view block : blocks) {
        while (!block.empty()) {
            const std::size_t piece = std::min(block.size(), buffer.size());
            if (!ReadExactly(file.Get(), buffer.data(), piece) ||
                block.compare(0, piece, std::string_view(buffer.data(), piece)) != 0) {
                return false;
            }
            block.remove_prefix(piece);
        }
    }
    // A file that grew since fstat holds more than the text.
    char extra;
    return ::read(file.Get(), &extra, 1) == 0;
}
