/*
 * Decides whether an existing output already holds exactly the bytes about to be written, given
 * either as blocks in memory or as an open file read from its start. Both overloads first check
 * with fstat that the target is a regular file of the expected total size. They then read it in 64
 * KiB pieces and compare each piece, stopping at the first short read or mismatch. A final
 * one-byte read must then hit end of file, which catches a file that grew after fstat. Any doubt
 * or failure answers false, so the caller writes.
 */
#include "WriteIfChanged.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <vector>

#include "ReadOnlyFile.h"

namespace {

// The piece size bounds the stack buffer of the block overload and the two heap buffers of the
// file overload.
constexpr std::size_t kPieceBytes = 64 * 1024;

// Whether the file is a regular one of this size; any doubt means "write it".
bool RegularOfSize(const ReadOnlyFile& file, std::size_t size) {
    struct stat info {};
    return file.Descriptor() >= 0 && ::fstat(file.Descriptor(), &info) == 0 &&
           S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) == size;
}

// A file that grew since fstat holds more than the text.
bool AtEnd(const ReadOnlyFile& file) {
    char extra;
    // read gives 0 only at end of file; a byte read or an error (-1) both mean the file holds more
    // than, or other than, the text.
    return ::read(file.Descriptor(), &extra, 1) == 0;
}

}  // namespace

bool WriteIfChanged::HoldsExactly(const std::string& fileName,
                                  const std::vector<std::string_view>& blocks) {
    const ReadOnlyFile file(fileName);
    // The file must be exactly this long; for example, blocks of 3 and 5 bytes need an 8-byte
    // file.
    const std::size_t size =
        std::accumulate(blocks.begin(), blocks.end(), std::size_t{0},
                        [](std::size_t sum, std::string_view block) { return sum + block.size(); });
    if (!RegularOfSize(file, size)) {
        return false;
    }
    std::array<char, kPieceBytes> buffer;
    for (std::string_view block : blocks) {
        while (!block.empty()) {
            // A block longer than the buffer is compared in buffer-sized steps; for example, a 100
            // KiB block takes a 64 KiB piece and then a 36 KiB one.
            const std::size_t piece = std::min(block.size(), buffer.size());
            std::size_t got = 0;
            // A short read means the file ended early, so it cannot hold the text.
            if (!file.ReadUpTo(buffer.data(), piece, got) || got != piece ||
                block.compare(0, piece, std::string_view(buffer.data(), piece)) != 0) {
                return false;
            }
            block.remove_prefix(piece);
        }
    }
    return AtEnd(file);
}

bool WriteIfChanged::HoldsExactly(const std::string& fileName, int other) {
    struct stat otherInfo {};
    if (::fstat(other, &otherInfo) != 0) {
        return false;
    }
    const ReadOnlyFile file(fileName);
    if (!RegularOfSize(file, static_cast<std::size_t>(otherInfo.st_size))) {
        return false;
    }
    std::vector<char> ours(kPieceBytes);
    std::vector<char> theirs(kPieceBytes);
    // other is read with pread at explicit offsets, so its own file position is left where it was.
    for (off_t at = 0; at < otherInfo.st_size;) {
        const std::size_t piece =
            std::min<std::size_t>(kPieceBytes, static_cast<std::size_t>(otherInfo.st_size - at));
        std::size_t got = 0;
        if (::pread(other, theirs.data(), piece, at) != static_cast<ssize_t>(piece) ||
            !file.ReadUpTo(ours.data(), piece, got) || got != piece ||
            std::memcmp(ours.data(), theirs.data(), piece) != 0) {
            return false;
        }
        at += static_cast<off_t>(piece);
    }
    return AtEnd(file);
}
