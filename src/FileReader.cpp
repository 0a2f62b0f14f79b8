#include "FileReader.h"

#include <sys/stat.h>

#include <cerrno>

#include "ReadOnlyFile.h"

FileReader::Result FileReader::ReadText(const std::string& fileName, std::string& text,
                                        int& error) {
    // The system would read the name only up to a NUL byte and open another file.
    if (fileName.find('\0') != std::string::npos) {
        error = ENOENT;
        return Result::CANNOT_OPEN;
    }
    const ReadOnlyFile file(fileName);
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
    bool readable = file.ReadUpTo(text.data(), text.size(), filled);
    if (readable && !regular) {
        char chunk[1 << 16];
        std::size_t got = sizeof chunk;
        // A directory opens, and its first read fails (EISDIR), as does an I/O error.
        while (readable && got == sizeof chunk) {
            readable = file.ReadUpTo(chunk, sizeof chunk, got);
            text.append(chunk, got);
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
