#include "HeaderSpool.h"

#include <fcntl.h>
#include <unistd.h>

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

std::optional<PendingOutput::Failure> HeaderSpool::Prepare(PendingOutput& pending,
                                                           const Output& output,
                                                           bool keepIdentical) {
    Flush();
    if (!pending.Begin()) {
        // The target takes no temporary beside it: Prepare writes into it, or says why not.
        if (error_ != 0) {
            return PendingOutput::Failure{PendingOutput::Step::Write, error_};
        }
        std::optional<std::string> text = ReadBack(output);
        if (!text) {
            return PendingOutput::Failure{PendingOutput::Step::Write, errno};
        }
        return pending.Prepare({*text}, keepIdentical);
    }
    pending.Append(output.top);
    if (error_ != 0) {
        pending.FailAppend(error_);
    }
    // Pieces that follow one another here are copied in one go.
    Piece run{0, 0};
    for (const std::size_t index : output.pieces) {
        const Piece& piece = pieces_[index];
        if (run.offset + static_cast<off_t>(run.length) != piece.offset) {
            pending.AppendFrom(fd_, run.offset, run.length);
            run = Piece{piece.offset, 0};
        }
        run.length += piece.length;
    }
    pending.AppendFrom(fd_, run.offset, run.length);
    return pending.Finish(keepIdentical);
}

std::optional<std::string> HeaderSpool::ReadBack(const Output& output) const {
    std::string text = output.top;
    for (const std::size_t index : output.pieces) {
        const Piece& piece = pieces_[index];
        const std::size_t start = text.size();
        text.resize(start + piece.length);
        for (std::size_t done = 0; done < piece.length;) {
            const ssize_t got = ::pread(fd_, text.data() + start + done, piece.length - done,
                                        piece.offset + static_cast<off_t>(done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                if (got == 0) {
                    errno = EIO;
                }
                return std::nullopt;
            }
            done += static_cast<std::size_t>(got);
        }
    }
    return text;
}
