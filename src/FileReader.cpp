#include "FileReader.h"

#include <sys/stat.h>

#include <cerrno>

#include "ReadOnlyFile.h"

FileReader::Result FileReader::ReadText(const std::string& fileName, TextBuffer& text, int& error) {
    text.Clear();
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
    // A regular file is read at the size it has when it is opened, into room made once (with
    // one byte more for a line feed the last line may lack); anything else (a pipe, a device)
    // is read in chunks up to its end.
    const std::size_t expected = regular ? static_cast<std::size_t>(info.st_size) : 0;
    text.Reserve(expected + 1);
    std::size_t got = 0;
    bool readable = file.ReadUpTo(text.Tail(expected), expected, got);
    text.Grow(got);
    if (readable && !regular) {
        constexpr std::size_t kChunk = 1 << 16;
        got = kChunk;
        // A directory opens, and its first read fails (EISDIR), as does an I/O error.
        while (readable && got == kChunk) {
            readable = file.ReadUpTo(text.Tail(kChunk), kChunk, got);
            text.Grow(readable ? got : 0);
        }
    }
    if (readable) {
        if (text.Size() > 0 && text.View().back() != '\n') {
            text.Append("\n");
        }
        return Result::OK;
    }
    error = errno;
    text.Clear();
    return Result::CANNOT_READ;
}

FileReader::Result FileReader::ReadText(const std::string& fileName, std::string& text,
                                        int& error) {
    TextBuffer buffer;
    const Result result = ReadText(fileName, buffer, error);
    text.assign(buffer.View());
    return result;
}
