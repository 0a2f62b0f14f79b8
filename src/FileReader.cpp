#include "FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Closes the descriptor on every way out of the read.
class OpenFile {
public:
    explicit OpenFile(const std::string& name) : fd_(::open(name.c_str(), O_RDONLY | O_CLOEXEC)) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Descriptor() const { return fd_; }

private:
    int fd_;
};

// Reads into text[filled..] until the text is full or the file ends; false on a read error.
bool ReadInto(int fd, std::string& text, std::size_t& filled) {
    while (filled < text.size()) {
        const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

FileReader::Result FileReader::ReadText(const std::string& fileName, std::string& text,
                                        int& error) {
    // The system would read the name only up to a NUL byte and open another file.
    if (fileName.find('\0') != std::string::npos) {
        error = ENOENT;
        return Result::CANNOT_OPEN;
    }
    const OpenFile file(fileName);
    if (file.Descriptor() < 0) {
        error = errno;
        return Result::CANNOT_OPEN;
    }
    struct stat info {};
    const bool regular = ::fstat(file.Descriptor(), &info) == 0 && S_ISREG(info.st_mode);
    // A regular file is read at the size it has when it is opened, into a text allocated
    // once; anything else (a pipe, a device) is read in chunks up to its end.
    const std::size_t expected = regular ? static_cast<std::size_t>(info.st_size) : 0;
    text.reserve(expected + 1);
    text.resize(expected);
    std::size_t filled = 0;
    bool readable = ReadInto(file.Descriptor(), text, filled);
    if (readable && !regular) {
        char chunk[1 << 16];
        for (;;) {
            const ssize_t got = ::read(file.Descriptor(), chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                // A directory opens, and its first read fails (EISDIR), as does an I/O error.
                readable = got == 0;
                break;
            }
            text.append(chunk, static_cast<std::size_t>(got));
        }
        filled = text.size();
    }
    if (readable) {
        text.resize(filled);
        if (!text.empty() && text.back() != '\n') {
            text.push_back('\n');
        }
        return Result::OK;
    }
    error = errno;
    text.clear();
    return Result::CANNOT_READ;
}
