#include "HeaderSpool.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "TempFiles.h"

HeaderSpool::~HeaderSpool() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool HeaderSpool::Open(const std::string& folder) {
    const std::string at = folder.empty() ? std::string(".") : folder;
    fd_ = ::open(at.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: a named one, unlinked at once (the name is
        // known to the signal handlers while it exists).
        std::string path = at + "/.twofold-spool-XXXXXX";
        TempFiles::Slot slot = -1;
        fd_ = TempFiles::Create(path, slot);
        if (fd_ >= 0) {
            TempFiles::Remove(slot);
        }
    }
    if (fd_ >= 0) {
        buffer_.reserve(kWriteBytes + kWriteBytes / 2);
    }
    return fd_ >= 0;
}

void HeaderSpool::Add(const std::vector<std::string_view>& blocks) {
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
    written_ += static_cast<off_t>(buffer_.size());
    buffer_.clear();
}

template <typename Gathered>
int HeaderSpool::Gather(const Output& output, std::string& text, Gathered gathered) const {
    // Pieces that follow one another here are read together, in reads of at most kWriteBytes.
    const auto read = [this, &text, &gathered](Piece run) {
        while (run.length > 0) {
            const std::size_t start = text.size();
            const std::size_t length = std::min(run.length, kWriteBytes);
            text.resize(start + length);
            const ssize_t got = ::pread(fd_, text.data() + start, length, run.offset);
            if (got < 0 && errno == EINTR) {
                text.resize(start);
                continue;
            }
            if (got <= 0) {
                return got == 0 ? EIO : errno;  // EIO: the spool was cut short
            }
            text.resize(start + static_cast<std::size_t>(got));
            run.offset += got;
            run.length -= static_cast<std::size_t>(got);
            gathered(text);
        }
        return 0;
    };
    Piece run{0, 0};
    for (const std::size_t index : output.pieces) {
        const Piece& piece = pieces_[index];
        if (run.offset + static_cast<off_t>(run.length) != piece.offset) {
            if (const int error = read(run)) {
                return error;
            }
            run = Piece{piece.offset, 0};
        }
        run.length += piece.length;
    }
    return read(run);
}

std::optional<PendingOutput::Failure> HeaderSpool::Prepare(PendingOutput& pending,
                                                           const Output& output,
                                                           bool keepIdentical) {
    Flush();
    if (!pending.Begin()) {
        // The target takes no temporary beside it: Prepare writes into it, or says why not.
        std::string text = output.top;
        const int error = error_ != 0 ? error_ : Gather(output, text, [](std::string&) {});
        if (error != 0) {
            return PendingOutput::Failure{PendingOutput::Step::Write, error};
        }
        return pending.Prepare({text}, keepIdentical);
    }
    if (error_ != 0) {
        pending.FailAppend(error_);
        return pending.Finish(keepIdentical);
    }
    // Gathered in the buffer the spool was written from, and written on in large writes.
    buffer_ = output.top;
    const int error = Gather(output, buffer_, [&pending](std::string& gathered) {
        if (gathered.size() >= kWriteBytes) {
            pending.Append(gathered);
            gathered.clear();
        }
    });
    pending.Append(buffer_);
    buffer_.clear();
    pending.FailAppend(error);
    return pending.Finish(keepIdentical);
}

