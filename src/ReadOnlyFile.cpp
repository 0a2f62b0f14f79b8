/*
 * Holds a descriptor opened read-only with the system's calls, closes it in the destructor, and
 * reads into a buffer until it is full or the file ends.
 */
#include "ReadOnlyFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

ReadOnlyFile::ReadOnlyFile(const std::string& name)
    : fd_(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)) {}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool ReadOnlyFile::ReadUpTo(char* buffer, std::size_t size, std::size_t& got) const {
    got = 0;
    while (got < size) {
        const ssize_t read = ::read(fd_, buffer + got, size - got);
        // An interrupted read is retried rather than reported.
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read < 0) {
            return false;
        }
        // Zero means end of file, so got can stay below size and the call still returns true.
        if (read == 0) {
            break;
        }
        got += static_cast<std::size_t>(read);
    }
    return true;
}
