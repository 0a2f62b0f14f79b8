/*
 * Collects header blocks in a file with no name, batched through an in-memory buffer, and later
 * reads chosen pieces back into a pending output. Open must succeed before Add or Prepare. Add
 * records each piece's offset and length and writes the buffer once about kWriteBytes are held.
 * Prepare writes what is left, then Gather reads the output's pieces back with pread, joining
 * neighbours that lie end to end, and passes them to the pending output either in parts or as one
 * string. The first failed write is kept and reported as a write failure of the output.
 */
#include "HeaderSpool.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "TempFiles.h"

HeaderSpool::~HeaderSpool() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool HeaderSpool::Open(const std::string& folder) {
    // An empty folder means the working directory.
    const std::string at = folder.empty() ? std::string(".") : folder;
    fd_ = ::open(at.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // These errors mean the folder's file system cannot make an unnamed file, so a named temporary
    // is made instead; other errors end the attempt.
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: a named one, unlinked at once (the name is
        // known to the signal handlers while it exists).
        std::string path = at + "/.twofold-spool-XXXXXX";
        TempFiles::Slot slot = -1;
        fd_ = TempFiles::Create(path, slot);
        if (fd_ >= 0) {
            // The name is removed right after creation, while the open descriptor keeps the file.
            TempFiles::Remove(slot);
        }
    }
    if (fd_ >= 0) {
        // Half again the write size leaves room for the piece that crosses the threshold, so the
        // buffer rarely grows.
        buffer_.reserve(kWriteBytes + kWriteBytes / 2);
    }
    return fd_ >= 0;
}

void HeaderSpool::Add(const std::vector<std::string_view>& blocks) {
    // The offset counts bytes still in the buffer, so it is where the piece will sit in the file
    // once written.
    Piece piece{written_ + static_cast<off_t>(buffer_.size()), 0};
    for (const std::string_view block : blocks) {
        buffer_ += block;
        piece.length += block.size();
    }
    pieces_.push_back(piece);
    if (buffer_.size() >= kWriteBytes) {
        Flush();
    }
}

void HeaderSpool::Flush() {
    if (error_ == 0 && !buffer_.empty()) {
        error_ = PendingOutput::WriteHoldingFileSizeSignal(fd_, buffer_);
    }
    // The offset advances even after a failed write, so the offsets of later pieces stay
    // consistent.
    written_ += static_cast<off_t>(buffer_.size());
    buffer_.clear();
}

template <typename Sink>
int HeaderSpool::Gather(const Output& output, Sink sink) const {
    sink(std::string_view(output.top));
    // Read into one buffer of the spool's write size and handed on whenever it is full;
    // pieces that follow one another here are read together.
    std::vector<char> buffer(kWriteBytes);
    std::size_t used = 0;
    const auto read = [this, &buffer, &used, &sink](Piece run) {
        while (run.length > 0) {
            // The buffer is handed on only when full, so every part passed to the sink except the
            // last is exactly kWriteBytes long.
            if (used == buffer.size()) {
                sink(std::string_view(buffer.data(), used));
                used = 0;
            }
            const ssize_t got = ::pread(fd_, buffer.data() + used,
                                        std::min(run.length, buffer.size() - used), run.offset);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            // A zero-length read means the file ended before the piece did.
            if (got <= 0) {
                return got == 0 ? EIO : errno;  // EIO: the spool was cut short
            }
            used += static_cast<std::size_t>(got);
            run.offset += got;
            run.length -= static_cast<std::size_t>(got);
        }
        return 0;
    };
    // An empty run at offset 0 costs nothing to read; a first piece at offset 0 simply extends it.
    Piece run{0, 0};
    for (const std::size_t index : output.pieces) {
        const Piece& piece = pieces_[index];
        // Pieces lying end to end merge: one at offset 0 of length 10 and one at 10 of length 5
        // become a single run of 15 bytes.
        if (run.offset + static_cast<off_t>(run.length) != piece.offset) {
            if (const int error = read(run)) {
                return error;
            }
            run = Piece{piece.offset, 0};
        }
        run.length += piece.length;
    }
    if (const int error = read(run)) {
        return error;
    }
    // What is left after the last run is a final partial part, possibly empty.
    sink(std::string_view(buffer.data(), used));
    return 0;
}

std::optional<PendingOutput::Failure> HeaderSpool::Prepare(PendingOutput& pending,
                                                           const Output& output,
                                                           bool keepIdentical) {
    // Every piece must be in the file before pread can read it back.
    Flush();
    // Without a temporary, the whole text is built in memory first and prepared in one call.
    if (!pending.Begin()) {
        // The target takes no temporary beside it: Prepare writes into it, or says why not.
        std::string text;
        const int error =
            error_ != 0 ? error_ : Gather(output, [&text](std::string_view bytes) { text += bytes; });
        if (error != 0) {
            return PendingOutput::Failure{PendingOutput::Step::Write, error};
        }
        return pending.Prepare({text}, keepIdentical);
    }
    const int error = error_ != 0 ? error_ : Gather(output, [&pending](std::string_view bytes) {
        pending.Append(bytes);
    });
    if (error != 0) {
        // The append failure is recorded so that Finish reports it as the outcome.
        pending.FailAppend(error);
    }
    return pending.Finish(keepIdentical);
}
