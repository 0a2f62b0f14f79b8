#pragma once

#include <cstddef>
#include <string>

// A file opened for reading with the system's calls, so that a failure keeps the system's
// reason in errno. The descriptor is closed on every way out.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& name);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Negative when the file could not be opened.
    int Descriptor() const { return fd_; }

    // Reads until `size` bytes are in or the file ends, however the system splits the reads;
    // `got` says how many came. False with errno set when a read fails.
    bool ReadUpTo(char* buffer, std::size_t size, std::size_t& got) const;

private:
    int fd_;
};
