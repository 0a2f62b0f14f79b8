#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PendingOutput.h"

// The headers' blocks of the merged header, written to an unnamed file while loading. A
// header's block does not depend on where it stands, only the order of the blocks waits
// until every header is loaded; so each header's text can go as soon as it is loaded and
// its block is written here, and the merged header is read together from here at the end,
// through one buffer. (Copying each block file to file in the system was measured slower:
// the blocks are small, and one call each costs more than reading them.) The file has no
// name (where the file system cannot make one without, it loses its name at once), so it goes
// with the process, whatever ends it.
class HeaderSpool {
public:
    // The blocks of one output as they are put together: the text above them, then the
    // pieces in this order.
    struct Output {
        std::string name;
        std::string top;
        std::vector<std::size_t> pieces;
    };

    HeaderSpool() = default;
    ~HeaderSpool();
    HeaderSpool(const HeaderSpool&) = delete;
    HeaderSpool& operator=(const HeaderSpool&) = delete;

    // Creates the file in this folder ("" for the working directory), on the file system the
    // outputs go to. False when it cannot; nothing is left then.
    bool Open(const std::string& folder);
    bool On() const { return fd_ >= 0; }

    // Adds one piece, made of these blocks; pieces are numbered from 0 in the order added.
    void Add(const std::vector<std::string_view>& blocks);

    // Prepares `pending` (not begun) as PendingOutput::Prepare would with the whole text, and
    // fails as it would; a failed write into this file fails as a write of the output.
    std::optional<PendingOutput::Failure> Prepare(PendingOutput& pending, const Output& output,
                                                  bool keepIdentical);

private:
    void Flush();
    // Hands the output's bytes to sink(std::string_view), the top first and then the pieces in
    // the output's order, in parts of at most kWriteBytes. Returns 0 or the errno of the read
    // that failed.
    template <typename Sink>
    int Gather(const Output& output, Sink sink) const;

    struct Piece {
        off_t offset;
        std::size_t length;
    };
    int fd_ = -1;
    int error_ = 0;  // of the first write that failed
    std::vector<Piece> pieces_;
    off_t written_ = 0;
    // Pieces are gathered up to about this many bytes before one write.
    static constexpr std::size_t kWriteBytes = 256 * 1024;
    std::string buffer_;
};
